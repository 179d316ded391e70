// GridCanvas.cpp: the canvas's surface, fitted to the area's proportions.
#include "app/canvas/GridCanvas.h"

#include <QResizeEvent>

#include <cmath>

namespace orvane {

// Keeps one child surface at the proportions of its scene's area. New content goes straight to the
// surface, and a changed area also refits it and tells the parent layout that the preferred height
// moved. Resizes refit it too. Fitting reads the area back from the surface, so the scene has to
// be shown first.
GridCanvas::GridCanvas(QWidget* parent) : QWidget(parent), m_surface(new GridSurfaceView(this)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

GridCanvas::GridCanvas(const GridScene& scene, std::optional<GridPen> pen, QWidget* parent)
    : GridCanvas(parent) {
    setContent(scene, std::move(pen));
}

void GridCanvas::setContent(const GridScene& scene, std::optional<GridPen> pen) {
    // Compared before showScene() replaces the stored scene, since afterwards the old area is
    // gone.
    const bool areaChanged = !m_surface->scene() || m_surface->scene()->area != scene.area;
    m_surface->setPen(std::move(pen));
    m_surface->showScene(scene);
    if (areaChanged) {
        fit();
        updateGeometry();
    }
}

QRect GridCanvas::fitted(const Rect& area, QSize space) {
    if (area.width <= 0 || area.height <= 0 || space.isEmpty()) {
        return {QPoint(0, 0), space};
    }
    const double ratio = area.width / area.height;
    double width = space.width();
    double height = width / ratio;
    // Width leads unless it makes the surface too tall: 1440 × 900 in 360 × 200 gives height 225,
    // so height becomes 200, width 320 and x 20.
    if (height > space.height()) {
        height = space.height();
        width = height * ratio;
    }
    // Extreme proportions could round a side to 0.
    const int w = std::max(1, int(std::lround(width)));
    const int h = std::max(1, int(std::lround(height)));
    return {(space.width() - w) / 2, (space.height() - h) / 2, w, h};
}

int GridCanvas::heightForWidth(int width) const {
    const auto& scene = m_surface->scene();
    if (!scene || scene->area.width <= 0 || scene->area.height <= 0) {
        return width;
    }
    return int(std::lround(width * scene->area.height / scene->area.width));
}

QSize GridCanvas::sizeHint() const {
    return {360, heightForWidth(360)};
}

void GridCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

void GridCanvas::fit() {
    const auto& scene = m_surface->scene();
    m_surface->setGeometry(fitted(scene ? scene->area : Rect{}, size()));
}

}  // namespace orvane
