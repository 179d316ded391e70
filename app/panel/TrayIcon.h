// TrayIcon.h: the drawing of the tray icon, a solid and a faint half-disc side by side.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

namespace orvane::TrayIcon {

// Draws the icon into `rect` (width W, u = W / 100): the disc inscribed in the square at
// (16u, 16u) of side 68u, its part left of x = 46.5u filled with `label` at full opacity and
// its part right of x = 53.5u at opacity 0.45, leaving a 7u gap. Monochrome: the one colour
// given is the only colour used. The painter's state is restored afterwards.
void paint(QPainter& painter, const QRectF& rect, const QColor& label);

// The icon drawn on a transparent square image of `side` device pixels.
// REQUIRES: side > 0; a side of 0 or less gives a null image.
[[nodiscard]] QImage image(int side, const QColor& label);

// The icon at the sizes trays ask for (16 to 64 pixels, 18 among them), in one colour.
[[nodiscard]] QIcon icon(const QColor& label);

// The label colour on a light or a dark tray: near-black or near-white, as text is drawn there.
[[nodiscard]] QColor labelColour(bool darkDesktop);

// Whether the tray around an icon at `icon` is dark, from `picture`, a picture of the screen
// around it whose top-left corner is at `origin`: the median lightness of the pixels on the ring
// one pixel outside the icon (the tray's own background beside it) is below one half. None when
// no pixel of that ring is in the picture.
[[nodiscard]] std::optional<bool> isDarkAround(const QImage& picture, QPoint origin,
                                               const QRect& icon);

}  // namespace orvane::TrayIcon
