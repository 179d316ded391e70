// GridPen.h: what a grid canvas does with the mouse.
#pragma once

#include <functional>
#include <optional>

#include "model/Geometry.h"
#include "model/WindowGrid.h"

namespace orvane {

// The canvas's mouse callbacks. A canvas without a pen lets the mouse through.
struct GridPen {
    // The landing frame for a region (screen coordinates), for the live preview; none when it
    // cannot be planned.
    std::function<std::optional<Rect>(const GridRegion&)> plan;
    // A press selected its first region.
    std::function<void(const GridRegion&)> began;
    // The button was released over the region selected last.
    std::function<void(const GridRegion&)> ended;
};

}  // namespace orvane
