// SidebarPageRow.h: one of the sidebar's application pages (grid, general, about).
#pragma once

#include <QAbstractButton>

#include <functional>
#include <string>
#include <string_view>

class QPainter;

namespace orvane {

// The box every sidebar row is drawn on: `accentFill` in a rounded rectangle (radius 8) when
// selected, and a 1-point ring in `accent` while the row has the keyboard focus.
void paintSidebarRowBox(QPainter& painter, const QWidget& row, bool selected);

// A plain button showing a symbol and a title at 13 points, filling the row, padded 8 × 6 on a
// rounded rectangle: filled with `accentFill`, with a semibold white title, when its page is
// the shown one; clear with a regular title otherwise. Clicking calls `select`.
class SidebarPageRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarPageRow)

public:
    SidebarPageRow(const QString& title, std::string_view symbol, bool isSelected,
                   std::function<void()> select, QWidget* parent = nullptr);

    [[nodiscard]] bool isSelected() const { return m_isSelected; }
    [[nodiscard]] const std::string& symbol() const { return m_symbol; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_symbol;
    bool m_isSelected;
};

}  // namespace orvane
