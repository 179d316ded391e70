// GridSurfaceView.cpp: the layers' shapes and colours, the retained fixed layers, the drag.
#include "app/canvas/GridSurfaceView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/components/Theme.h"
#include "app/components/ThemeText.h"

namespace orvane {
namespace {

bool isOverlay(const GridScene& scene) {
    return scene.style == GridCanvasStyle::overlay;
}

Rect toRect(const QRectF& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRectF toQRect(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

QColor black(double alpha) {
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QFont chipFont(const GridScene& scene) {
    return systemFont(isOverlay(scene) ? 15 : 11, QFont::DemiBold);
}

// The scene's drawing of the fixed parts: what decides whether they must be drawn again.
bool sameFixedParts(const GridScene& a, const GridScene& b) {
    return a.grid == b.grid && a.style == b.style && a.area == b.area && a.window == b.window;
}

// A layer's whole frame, with room for antialiasing.
QRegion whole(const std::optional<QRectF>& frame) {
    return frame ? QRegion(frame->adjusted(-2, -2, 2, 2).toAlignedRect()) : QRegion();
}

// The pixels of a filled frame that do not look like its inside: its rounded corners, its border
// and its antialiased edges, a band `band` wide along each edge.
QRegion edges(const std::optional<QRectF>& frame, double band) {
    if (!frame) {
        return {};
    }
    const QRectF inner = frame->adjusted(band, band, -band, -band);
    QRegion region = whole(frame);
    if (inner.isValid()) {
        region -= QRegion(inner.toAlignedRect().adjusted(1, 1, -1, -1));
    }
    return region;
}

// The pixels a layer's move changes: where exactly one of the two frames lies, and the edges
// of both. Inside both frames and away from their edges nothing changes.
QRegion changed(const std::optional<QRectF>& before, const std::optional<QRectF>& after,
                double band) {
    return (whole(before) ^ whole(after)) + edges(before, band) + edges(after, band);
}

// A picture of 32-bit RGB words (the top byte unused) under black of opacity alpha ÷ 255, in one
// pass: each channel scaled by (255 − alpha) ÷ 255 and rounded as the raster painter rounds a
// source-over fill.
QImage dimmed(const QImage& picture, int alpha) {
    QImage result(picture.size(), QImage::Format_RGB32);
    const auto keep = std::uint32_t(255 - alpha);
    // Read once: QImage's accessors are calls into Qt, which would stop the loop from being
    // compiled into vector instructions.
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            std::uint32_t rb = (from[x] & 0xff00ffU) * keep;
            rb = ((rb + ((rb >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
            std::uint32_t g = (from[x] & 0xff00U) * keep;
            g = ((g + ((g >> 8) & 0xff00U) + 0x8000U) >> 8) & 0xff00U;
            to[x] = 0xff000000U | rb | g;
        }
    }
    return result;
}

// The rectangles the raster painter fills for an aliased stroke `width` wide, with flat caps,
// of each of the path's segments, which run along an axis: a pixel is inside where its centre
// is, edges rounding half up. Filled one after another they blend twice where they cross, as
// the stroked path does.
std::vector<QRect> alignedStrokes(const QPainterPath& lines, double width) {
    std::vector<QRect> rects;
    const double half = width / 2;
    const auto edge = [](double value) { return int(std::floor(value + 0.5)); };
    for (int i = 0; i + 1 < lines.elementCount(); i += 2) {
        const QPointF a = lines.elementAt(i);
        const QPointF b = lines.elementAt(i + 1);
        const QRectF band =
            a.x() == b.x()
                ? QRectF(a.x() - half, std::min(a.y(), b.y()), width, std::abs(b.y() - a.y()))
                : QRectF(std::min(a.x(), b.x()), a.y() - half, std::abs(b.x() - a.x()), width);
        rects.push_back(QRect(QPoint(edge(band.left()), edge(band.top())),
                              QPoint(edge(band.right()) - 1, edge(band.bottom()) - 1)));
    }
    return rects;
}

}  // namespace

GridSurfaceView::GridSurfaceView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void GridSurfaceView::setPen(std::optional<GridPen> pen) {
    m_pen = std::move(pen);
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_pen);
}

void GridSurfaceView::setUnderlay(QImage underlay) {
    m_underlay = std::move(underlay);
    setAttribute(Qt::WA_OpaquePaintEvent, !m_underlay.isNull());
    m_fixedDirty = true;
    update();
}

void GridSurfaceView::showScene(const GridScene& given) {
    GridScene scene = given;
    if (m_start && m_scene) {
        scene.selection = m_scene->selection;
        scene.result = m_scene->result;
        scene.label = m_scene->label;
    }
    if (m_scene == scene) {
        return;
    }
    const bool fixed = !m_scene || !sameFixedParts(*m_scene, scene);
    m_scene = std::move(scene);
    if (fixed) {
        m_fixedDirty = true;
        update();
    }
    place();
}

QRectF GridSurfaceView::local(const Rect& rect) const {
    double s = 1;
    double left = 0;
    double top = 0;
    if (m_scene && m_scene->area.width > 0) {
        s = width() / m_scene->area.width;
    }
    if (m_scene) {
        left = m_scene->area.minX();
        top = m_scene->area.minY();
    }
    return {(rect.x - left) * s, (rect.y - top) * s, rect.width * s, rect.height * s};
}

GridSurfaceView::Fixed GridSurfaceView::fixedLayers() const {
    Fixed fixed;
    if (!m_scene) {
        return fixed;
    }
    const GridScene& scene = *m_scene;
    const QRectF b = bounds();
    const Rect box = toRect(b);
    const bool overlay = isOverlay(scene);

    if (overlay) {
        fixed.background.addRect(b);
    } else {
        fixed.background.addRoundedRect(b, std::min(b.width() / 2, 8.0),
                                        std::min(b.height() / 2, 8.0));
    }

    const WindowGrid& grid = scene.grid;
    for (int i = 1; i < grid.columns(); ++i) {
        const double x = grid.frame(GridRegion({i, 0}), box).minX();
        fixed.lines.moveTo(x, 0);
        fixed.lines.lineTo(x, b.height());
    }
    for (int j = 1; j < grid.rows(); ++j) {
        const double y = grid.frame(GridRegion({0, j}), box).minY();
        fixed.lines.moveTo(0, y);
        fixed.lines.lineTo(b.width(), y);
    }
    fixed.darkLinesHidden = !overlay;
    fixed.linesWidth = overlay ? 1 : 0.5;
    fixed.outlineWidth = overlay ? 2 : 1;

    if (scene.window) {
        const double half = fixed.outlineWidth / 2;
        const QRectF r = local(*scene.window).adjusted(half, half, -half, -half);
        const double a =
            scene.area.width > 0 ? 6 * std::min(1.0, 2 * b.width() / scene.area.width) : 6;
        const double radius =
            std::max(0.0, std::min({r.height() / 2, r.width() / 2, a - fixed.outlineWidth / 2}));
        QPainterPath outline;
        outline.addRoundedRect(r, radius, radius);
        fixed.outline = outline;
    }
    return fixed;
}

void GridSurfaceView::drawFixed() {
    m_fixedDirty = false;
    if (!m_scene) {
        return;
    }
    ++m_fixedDraws;
    const Fixed fixed = fixedLayers();
    const bool overlay = isOverlay(*m_scene);
    const QPalette& colours = palette();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();

    // What lies below, the background, the lines and the outline. A picture of the desktop at
    // the view's size is read once, dimmed as it is copied; over nothing, the overlay's dimming
    // is a plain fill and the card starts clear.
    const QColor dim = black(0.28);
    const bool underlay = !m_underlay.isNull();
    const bool dimmedCopy = overlay && underlay && m_underlay.size() == pixels &&
                            m_underlay.format() == QImage::Format_RGB32;
    m_plain = dimmedCopy ? QPixmap::fromImage(dimmed(m_underlay, dim.alpha())) : QPixmap(pixels);
    m_plain.setDevicePixelRatio(ratio);
    if (!underlay) {
        m_plain.fill(overlay ? dim : QColor(Qt::transparent));
    }
    QPainter painter(&m_plain);
    if (underlay && !dimmedCopy) {
        painter.drawImage(bounds(), m_underlay, QRectF(m_underlay.rect()));
        if (overlay) {
            painter.fillRect(bounds(), dim);
        }
    }
    if (!overlay) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(fixed.background, Theme::track().resolved(colours));
    }
    paintLines(painter, fixed);
    m_fixed = fixed;
}

void GridSurfaceView::paintLines(QPainter& painter, const Fixed& fixed) const {
    const bool overlay = isOverlay(*m_scene);
    const QPalette& colours = palette();
    painter.setBrush(Qt::NoBrush);
    if (overlay) {
        // The overlay's lines stand on whole points, unsmoothed: their strokes are filled as the
        // rectangles they are, the same pixels at a fraction of a stroked path's cost.
        if (!fixed.darkLinesHidden) {
            for (const QRect& band : alignedStrokes(fixed.lines, 3)) {
                painter.fillRect(band, black(0.35));
            }
        }
        for (const QRect& band : alignedStrokes(fixed.lines, fixed.linesWidth)) {
            painter.fillRect(band, white(0.75));
        }
    } else {
        // The card's half-point lines need smoothing.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withAlpha(Theme::secondary().resolved(colours), 0.35), fixed.linesWidth,
                            Qt::SolidLine, Qt::FlatCap));
        painter.drawPath(fixed.lines);
    }
    if (fixed.outline) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPen dashed(overlay ? white(0.85) : Theme::secondary().resolved(colours),
                    fixed.outlineWidth, Qt::CustomDashLine, Qt::FlatCap);
        // Dash lengths are in pen widths: 6 points on, 4 off.
        dashed.setDashPattern({6 / fixed.outlineWidth, 4 / fixed.outlineWidth});
        painter.setPen(dashed);
        painter.drawPath(*fixed.outline);
    }
}

void GridSurfaceView::place() {
    if (!m_scene) {
        return;
    }
    const GridScene& scene = *m_scene;
    const bool overlay = isOverlay(scene);
    Moving moving;
    if (scene.selection) {
        moving.zone = toQRect(scene.grid.frame(*scene.selection, toRect(bounds())));
    }
    if (scene.result) {
        const QRectF placed = local(*scene.result);
        moving.placed = placed;
        moving.placedRadius =
            std::min({placed.height() / 2, placed.width() / 2, overlay ? 10.0 : 4.0});
        if (scene.label) {
            const double ph = overlay ? 12 : 6;
            const double pv = overlay ? 6 : 2;
            const QFontMetricsF metrics(chipFont(scene));
            const double tw = std::ceil(metrics.horizontalAdvance(*scene.label));
            const double th = std::ceil(metrics.height());
            const QRectF chip(placed.center().x() - (ph + tw / 2),
                              placed.center().y() - (pv + th / 2), 2 * ph + tw, 2 * pv + th);
            moving.chip = chip;
            moving.text = QRectF(chip.x() + ph, chip.y() + pv, tw, th);
        }
    }
    if (!m_fixedDirty) {
        // The landing frame's band covers its corner radius and its border.
        QRegion region = changed(m_moving.zone, moving.zone, 2) +
                         changed(m_moving.placed, moving.placed, moving.placedRadius + 4) +
                         whole(m_moving.chip) + whole(moving.chip);
        if (m_moving.placedRadius != moving.placedRadius) {
            region += whole(m_moving.placed) + whole(moving.placed);
        }
        update(region);
    }
    m_moving = moving;
}

std::optional<GridRegion> GridSurfaceView::mark(QPointF from, QPointF to) {
    if (!m_scene || !m_pen) {
        return std::nullopt;
    }
    const Rect box = toRect(bounds());
    const GridRegion region(m_scene->grid.nearestCell({from.x(), from.y()}, box),
                            m_scene->grid.nearestCell({to.x(), to.y()}, box));
    if (m_scene->selection == region) {
        return region;
    }
    m_scene->selection = region;
    m_scene->result = m_pen->plan ? m_pen->plan(region) : std::nullopt;
    m_scene->label = sizeLabel(m_scene->result);
    place();
    return region;
}

void GridSurfaceView::paintEvent(QPaintEvent* event) {
    if (!m_scene) {
        return;
    }
    // The pixmaps are redrawn for a new scene's fixed parts, a palette, a size or a pixel ratio.
    const qreal ratio = devicePixelRatioF();
    if (m_fixedDirty || m_plain.devicePixelRatio() != ratio ||
        m_plain.size() != (QSizeF(size()) * ratio).toSize()) {
        drawFixed();
    }
    const bool overlay = isOverlay(*m_scene);
    const QPalette& colours = palette();
    const QColor accent = Theme::accentFill();

    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(0, 0, m_plain);
    // The zone lies under the lines and the outline: where it is repainted, they are drawn
    // again over it.
    const QRegion zone =
        m_moving.zone ? event->region() & QRegion(m_moving.zone->toAlignedRect()) : QRegion();
    if (!zone.isEmpty()) {
        painter.setClipRegion(zone);
        painter.fillRect(*m_moving.zone, withAlpha(accent, overlay ? 0.22 : 0.15));
        paintLines(painter, m_fixed);
        painter.setClipRegion(event->region());
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_moving.placed) {
        // The border lies inside the frame, as a layer's border does.
        const double border = overlay ? 2 : 0;
        const double r = m_moving.placedRadius;
        QPainterPath fill;
        fill.addRoundedRect(*m_moving.placed, r, r);
        painter.fillPath(fill, withAlpha(accent, overlay ? 0.45 : 0.85));
        if (border > 0) {
            const double half = border / 2;
            QPainterPath edge;
            edge.addRoundedRect(m_moving.placed->adjusted(half, half, -half, -half),
                                std::max(0.0, r - half), std::max(0.0, r - half));
            painter.setPen(QPen(white(0.9), border));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(edge);
        }
    }
    if (m_moving.chip && m_moving.text && m_scene->label) {
        const QRectF capsule = m_moving.chip->adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath chip;
        chip.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setPen(QPen(Theme::cardStroke().resolved(colours), 0.5));
        painter.setBrush(Theme::background().resolved(colours));
        painter.drawPath(chip);
        painter.setFont(chipFont(*m_scene));
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(*m_moving.text, Qt::AlignCenter, *m_scene->label);
    }
}

void GridSurfaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
    update();
}

void GridSurfaceView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_fixedDirty = true;
        update();
    }
}

void GridSurfaceView::mousePressEvent(QMouseEvent* event) {
    if (!m_pen || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    const std::optional<GridRegion> region = mark(point, point);
    m_start = point;
    if (region && m_pen && m_pen->began) {
        const auto began = m_pen->began;
        began(*region);
    }
}

void GridSurfaceView::mouseMoveEvent(QMouseEvent* event) {
    if (m_start) {
        mark(*m_start, event->position());
    }
}

void GridSurfaceView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_start || event->button() != Qt::LeftButton) {
        return;
    }
    m_start.reset();
    if (m_scene && m_scene->selection && m_pen && m_pen->ended) {
        // The pen may close what holds this view: nothing here is touched after it.
        const auto ended = m_pen->ended;
        const GridRegion selection = *m_scene->selection;
        ended(selection);
    }
}

}  // namespace orvane
