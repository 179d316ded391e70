// GridSelection.h: the cells a window covers on the grid, and the text that describes a selection.
#pragma once

#include <QString>

#include <optional>

#include "model/Geometry.h"
#include "model/WindowGrid.h"

namespace orvane {

// The region of the grid laid over `area` that the rectangle covers: the cells under the top-left
// corner of its overlap with the area and under the point one point inside its bottom-right
// corner, so a rectangle ending exactly on a cell boundary does not reach into the next cell.
// None when the overlap is empty or narrower or lower than one point.
[[nodiscard]] std::optional<GridRegion> region(const WindowGrid& grid, const Rect& covering,
                                               const Rect& area);

// The selection as "grid.selection" with the region's column range, the grid's column count, its
// row range and the row count. Ranges count from 1 for the user: a single column or row is its
// number, a span is "grid.span" of its first and last numbers.
[[nodiscard]] QString summary(const GridRegion& region, const WindowGrid& grid);

}  // namespace orvane
