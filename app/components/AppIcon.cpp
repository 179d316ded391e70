// AppIcon.cpp: the icon's shapes on a 128-unit square, as in the SVG file.
#include "app/components/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace orvane::AppIcon {

namespace {

// Paints the icon's shapes afresh for each size that icon collects, scaled from 128 units to the
// side asked for, so no size is a resampled copy of another. At side 32 the scale is 0.25 and the
// 112-unit body is 28 pixels wide.
QPixmap drawn(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(side / 128.0, side / 128.0);
    const auto shape = [&](QRectF rect, double radius, QColor colour) {
        painter.setBrush(colour);
        painter.drawRoundedRect(rect, radius, radius);
    };
    shape({8, 14, 112, 100}, 16, QColor(0x2b, 0x3a, 0x4a));
    shape({18, 24, 44, 80}, 6, QColor(0x4f, 0xa3, 0xe0));
    shape({68, 24, 42, 37}, 6, QColor(0xe8, 0xee, 0xf4));
    shape({68, 67, 42, 37}, 6, QColor(0x9f, 0xd2, 0x8a));
    // Drawn last because it is translucent and lightens the top 10 units of the left window.
    shape({18, 24, 44, 10}, 5, QColor(255, 255, 255, 89));
    return pixmap;
}

}  // namespace

QIcon icon() {
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(drawn(side));
    }
    return icon;
}

}  // namespace orvane::AppIcon
