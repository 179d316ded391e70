// GridScene.h: everything one picture of the grid canvas shows.
#pragma once

#include <QString>

#include <optional>

#include "app/canvas/GridCanvasStyle.h"
#include "model/Geometry.h"
#include "model/WindowGrid.h"

namespace orvane {

// A value compared field by field (rectangles exactly, absent equals absent). Rectangles are in
// global top-left screen coordinates; `area` is the screen rectangle the canvas stands for.
struct GridScene {
    WindowGrid grid = WindowGrid::standard();
    Rect area;
    // The selected cells.
    std::optional<GridRegion> selection;
    // Where the window would land.
    std::optional<Rect> result;
    // The window's current frame, drawn as a dashed outline.
    std::optional<Rect> window;
    // Shown in a chip centred on `result`.
    std::optional<QString> label;
    GridCanvasStyle style = GridCanvasStyle::overlay;

    friend bool operator==(const GridScene&, const GridScene&) = default;
};

// The size chip's text for a landing frame: "unit.size" with its width and height in whole
// points; none without a frame.
[[nodiscard]] std::optional<QString> sizeLabel(const std::optional<Rect>& result);

}  // namespace orvane
