// ThemeText.h: the fonts and text colours of the views, and a label that keeps to them.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

#include "app/components/Theme.h"

namespace orvane {

// The desktop's interface font at `size` points of the layout (one point is one device-
// independent pixel, as every size of the views is) and the given weight. The default fonts of
// Linux desktops draw their digits at one width, which is what the views' figures need.
[[nodiscard]] QFont systemFont(int size, QFont::Weight weight = QFont::Normal);

// The red of warnings and errors: sRGB (1.0, 0.231, 0.188) in light, (1.0, 0.271, 0.227) in dark.
[[nodiscard]] Theme::Colour systemRed();

// The text colour for a palette, or the palette's own text colour: what ThemeLabel is given.
struct TextColour {
    // None: the palette's window text colour, which the appearance already sets.
    std::optional<Theme::Colour> colour;

    [[nodiscard]] QColor resolved(const QPalette& palette) const;
};

// A label in a theme colour that changes variant whenever the palette switches between light and
// dark (the appearance setting or the desktop's theme).
class ThemeLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThemeLabel)

public:
    ThemeLabel(const QString& text, const QFont& font, TextColour colour = {},
               QWidget* parent = nullptr);

    void setColour(TextColour colour);
    // The colour the label draws its text in now.
    [[nodiscard]] QColor shownColour() const;

    // An elided label gives way to its neighbours: it asks for no more than an ellipsis of
    // width, draws as much of its one line as fits with "…" at the end, and then shows the whole
    // text as its tooltip. text() stays the whole text.
    void setElided(bool elided);
    // The text as drawn now: text(), or its elided form.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColour();
    void updateToolTip();

    TextColour m_colour;
    bool m_elided = false;
};

}  // namespace orvane
