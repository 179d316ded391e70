// Theme.h: the palette every view draws with, in its light and dark variants.
#pragma once

#include <QColor>
#include <QPalette>
#include <QPen>

namespace orvane::Theme {

// One colour of the theme with its variant for each appearance.
struct Colour {
    QColor light;
    QColor dark;

    // The variant for a widget's palette: `dark` when the palette is dark (isDark), else `light`.
    [[nodiscard]] QColor resolved(const QPalette& palette) const;
};

// Whether a palette is a dark one: its window background is darker than its window text.
[[nodiscard]] bool isDark(const QPalette& palette);

// Window background: grey 0.96 / grey 0.123.
[[nodiscard]] Colour background();
// Sidebar background: grey 0.915 / grey 0.163.
[[nodiscard]] Colour sidebar();
// Card and hover fill: black at 4.5 % / white at 7 %.
[[nodiscard]] Colour cardFill();
// Card border: black at 6 % / white at 8 %.
[[nodiscard]] Colour cardStroke();
// Segmented-control and toggle track: black at 8 % / white at 12 %.
[[nodiscard]] Colour track();
// Key-recorder chip and selected segment: white / white at 16 %.
[[nodiscard]] Colour chip();
// Secondary text and icons: grey 0.37 / grey 0.64625.
[[nodiscard]] Colour secondary();
// The red accent: sRGB (0.847, 0.125, 0.102) / (1.0, 0.42, 0.388).
[[nodiscard]] Colour accent();
// Filled accent (the recording chip, selected rows): sRGB (0.847, 0.125, 0.102) in both.
[[nodiscard]] QColor accentFill();
// Positive state (green): sRGB (0.18, 0.612, 0.333) / (0.361, 0.839, 0.545).
[[nodiscard]] Colour positive();

// The pen of the ring a control that has the keyboard focus draws around its shape: the accent,
// 1.5 points wide.
[[nodiscard]] QPen focusRing(const QPalette& palette);

// A colour as a disabled control draws it: at 40 % of its opacity, in either appearance.
[[nodiscard]] QColor disabled(QColor colour);

// The application palette of one appearance, built from the colours above: window, base and
// button backgrounds, text colours, highlight in the accent, placeholder and disabled text in
// the secondary colour. isDark() of palette(true) is true, of palette(false) false.
[[nodiscard]] QPalette palette(bool dark);

}  // namespace orvane::Theme
