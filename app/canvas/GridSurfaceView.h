// GridSurfaceView.h: the retained drawing of a grid scene, and its mouse handling.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

#include "app/canvas/GridPen.h"
#include "app/canvas/GridScene.h"

namespace orvane {

// Draws a GridScene in eight layers, lowest first: background, zone (the selected cells),
// darkLines, lines, outline (the window's dashed frame), placed (the landing frame), chip and
// text (the size label). The fixed layers are kept composed in one pixmap, drawn again only when
// the grid, style, area, window, underlay, size or palette change. A change of the selection,
// landing frame or label repaints only the pixels it changes: copied from that pixmap, with the
// zone's colour and the lines over it inside the selected cells, and the landing frame and chip
// on top. The view runs top-down like the screen: a screen rectangle maps by one factor, view
// width ÷ area width.
//
// With a pen, a press starts a drag: the region from the cell under the press to the cell under
// the pointer is the selection (scenes given during the drag keep the drag's selection, landing
// frame and label), and the release hands it to the pen. Without a pen the mouse passes through.
// Main thread only.
class GridSurfaceView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridSurfaceView)

public:
    // The fixed layers' shapes at the view's size.
    struct Fixed {
        QPainterPath background;
        QPainterPath lines;
        bool darkLinesHidden = false;
        double linesWidth = 1;
        // None: the outline is hidden (no window).
        std::optional<QPainterPath> outline;
        double outlineWidth = 2;
    };
    // The moving layers' frames; none where the layer is hidden.
    struct Moving {
        std::optional<QRectF> zone;
        std::optional<QRectF> placed;
        double placedRadius = 0;
        std::optional<QRectF> chip;
        std::optional<QRectF> text;
    };

    explicit GridSurfaceView(QWidget* parent = nullptr);

    void setPen(std::optional<GridPen> pen);

    // What lies under the view, at its size (a picture of the desktop where no compositor blends
    // the overlay over it): composed into the fixed layers, and the view then paints every pixel
    // itself. A null image: the view is drawn over what its parent paints.
    void setUnderlay(QImage underlay);
    [[nodiscard]] const QImage& underlay() const { return m_underlay; }
    [[nodiscard]] bool hasPen() const { return m_pen.has_value(); }

    // Takes a new scene (the QWidget is shown as usual with show()). During a drag the drag keeps
    // its selection, result and label. An equal scene changes nothing; the fixed layers are drawn
    // again only when the grid, style, area or window differ from the scene shown.
    void showScene(const GridScene& scene);
    [[nodiscard]] const std::optional<GridScene>& scene() const { return m_scene; }
    [[nodiscard]] bool isDragging() const { return m_start.has_value(); }

    // A screen rectangle in view coordinates.
    [[nodiscard]] QRectF local(const Rect& rect) const;

    // The drag's region from view point a to b: the cells nearest to each within the view. When
    // the scene already shows that region nothing is drawn; otherwise it becomes the selection,
    // with the pen's plan of it as the result and its size label. None without scene or pen.
    std::optional<GridRegion> mark(QPointF from, QPointF to);

    // The layers' shapes for the scene shown; empty shapes without a scene.
    [[nodiscard]] Fixed fixedLayers() const;
    [[nodiscard]] const Moving& movingLayers() const { return m_moving; }
    // How many times the fixed layers have been drawn: what tests of the retained drawing read.
    [[nodiscard]] int fixedDrawCount() const { return m_fixedDraws; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawFixed();
    void paintLines(QPainter& painter, const Fixed& fixed) const;
    void place();
    [[nodiscard]] QRectF bounds() const { return {0, 0, double(width()), double(height())}; }

    std::optional<GridPen> m_pen;
    std::optional<GridScene> m_scene;
    std::optional<QPointF> m_start;
    Moving m_moving;
    QImage m_underlay;
    // The fixed layers composed, and their shapes (the lines are drawn again over the zone).
    QPixmap m_plain;
    Fixed m_fixed;
    bool m_fixedDirty = true;
    int m_fixedDraws = 0;
};

}  // namespace orvane
