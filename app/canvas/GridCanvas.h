// GridCanvas.h: the grid drawing as a widget to embed: a scene and an optional pen.
#pragma once

#include <QWidget>

#include <optional>

#include "app/canvas/GridPen.h"
#include "app/canvas/GridScene.h"
#include "app/canvas/GridSurfaceView.h"

namespace orvane {

// Shows a GridScene on a GridSurfaceView kept to the aspect ratio area width ÷ area height,
// as large as fits the space the canvas is given, centred in it. Used by the grid overlay (the
// overlay style, with a pen), the panel's grid glyph and the editors (the card style).
//
//   auto* canvas = new GridCanvas;
//   GridScene scene{store.grid(), display.usableFrame};
//   scene.style = GridCanvasStyle::card;
//   canvas->setContent(scene, GridPen{plan, began, ended});
class GridCanvas final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridCanvas)

public:
    explicit GridCanvas(QWidget* parent = nullptr);
    GridCanvas(const GridScene& scene, std::optional<GridPen> pen, QWidget* parent = nullptr);

    // Gives the surface the pen first, then the scene (which a drag in progress keeps its
    // selection, result and label from).
    void setContent(const GridScene& scene, std::optional<GridPen> pen = std::nullopt);

    [[nodiscard]] GridSurfaceView& surface() const { return *m_surface; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

    // Where the surface stands inside a space of `space`: the largest rectangle of the area's
    // proportions, centred; the whole space when the area has no width or height.
    [[nodiscard]] static QRect fitted(const Rect& area, QSize space);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    GridSurfaceView* m_surface;
};

}  // namespace orvane
