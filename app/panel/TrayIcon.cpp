// TrayIcon.cpp: the tray icon's geometry, in hundredths of the drawing's width.
#include "app/panel/TrayIcon.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <vector>

namespace orvane::TrayIcon {

void paint(QPainter& painter, const QRectF& rect, const QColor& label) {
    const double u = rect.width() / 100;
    const QRectF disc(rect.x() + 16 * u, rect.y() + 16 * u, 68 * u, 68 * u);
    const auto half = [&](double fromX, double toX, double opacity) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The clip narrows whatever clip the caller set. The restore below must drop it before the
        // next half, or the two disjoint strips would intersect to nothing and the right half
        // would vanish.
        painter.setClipRect(
            QRectF(rect.x() + fromX * u, rect.y(), (toX - fromX) * u, rect.height()),
            Qt::IntersectClip);
        QColor colour = label;
        // Scales the label's own alpha: a label at 0.85 gives a faint half at about 0.38.
        colour.setAlphaF(static_cast<float>(label.alphaF() * opacity));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(disc);
        painter.restore();
    };
    half(0, 46.5, 1);
    half(53.5, 100, 0.45);
}

QImage image(int side, const QColor& label) {
    if (side <= 0) {
        return {};
    }
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show around the disc and in the gap.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(painter, QRectF(0, 0, side, side), label);
    return result;
}

QIcon icon(const QColor& label) {
    QIcon result;
    // Each size is drawn afresh, not scaled; at 16 pixels the gap is still 1.12 pixels wide.
    for (int side : std::array{16, 18, 22, 24, 32, 36, 48, 64}) {
        result.addPixmap(QPixmap::fromImage(image(side, label)));
    }
    return result;
}

QColor labelColour(bool darkDesktop) {
    return darkDesktop ? QColor::fromRgbF(1, 1, 1, 0.85f) : QColor::fromRgbF(0, 0, 0, 0.85f);
}

std::optional<bool> isDarkAround(const QImage& picture, QPoint origin, const QRect& icon) {
    const QRect ring = icon.adjusted(-1, -1, 1, 1);
    std::vector<float> lightness;
    const auto sample = [&](int x, int y) {
        // Screen to picture coordinates; ring pixels outside the picture are skipped, so the rest
        // decide.
        const QPoint at = QPoint(x, y) - origin;
        if (picture.rect().contains(at)) {
            lightness.push_back(picture.pixelColor(at).lightnessF());
        }
    };
    for (int x = ring.left(); x <= ring.right(); ++x) {
        sample(x, ring.top());
        sample(x, ring.bottom());
    }
    // The rows above already took the corners, so each pixel counts once: a 22 × 22 icon gives 92
    // samples.
    for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
        sample(ring.left(), y);
        sample(ring.right(), y);
    }
    if (lightness.empty()) {
        return std::nullopt;
    }
    // For an even count this is the upper middle value, so an even split between dark and light
    // counts as light.
    const auto middle = lightness.begin() + static_cast<std::ptrdiff_t>(lightness.size() / 2);
    std::nth_element(lightness.begin(), middle, lightness.end());
    return *middle < 0.5f;
}

}  // namespace orvane::TrayIcon
