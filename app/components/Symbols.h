// Symbols.h: the small monochrome symbol images of the interface, drawn as vector shapes.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <string>
#include <string_view>

#include "app/components/Theme.h"

class QPainter;

namespace orvane {

// The symbols are named as the views name them ("checkmark.circle.fill", "power", …). Each is
// drawn in one colour, centred in the largest square that fits the given rectangle, so it
// scales to any size and follows the theme through the colour it is given.
namespace Symbols {

// Whether a symbol of that name can be drawn.
[[nodiscard]] bool has(std::string_view name);

// Draws the named symbol in `colour` inside `rect`. Returns false, drawing nothing, for a name
// that has() does not know. The painter's state is restored afterwards.
bool paint(QPainter& painter, const QRectF& rect, std::string_view name, const QColor& colour);

}  // namespace Symbols

// A widget that shows one symbol at a fixed size in a theme colour (its light or dark variant,
// following the palette); it lets clicks through to the control it decorates.
class SymbolImage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SymbolImage)

public:
    // REQUIRES: Symbols::has(name); an unknown name shows an empty square of that size.
    SymbolImage(std::string_view name, Theme::Colour colour, QSize size, QWidget* parent = nullptr);

    // The colour the symbol is drawn in now.
    [[nodiscard]] QColor shownColour() const { return m_colour.resolved(palette()); }
    [[nodiscard]] const std::string& name() const { return m_name; }

    [[nodiscard]] QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_name;
    Theme::Colour m_colour;
    QSize m_size;
};

}  // namespace orvane
