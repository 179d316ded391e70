// Placement.h: where a window goes inside a reference rectangle, edge by edge.
#pragma once

#include <functional>

#include "model/Geometry.h"
#include "model/Length.h"

namespace orvane {

// Four lengths: x and width resolve against the reference rectangle's width, y and height
// against its height; x and y are offsets from its top-left corner.
struct Placement {
    Length x;
    Length y;
    Length width;
    Length height;

    // The rectangle this placement describes inside `area`. Left and top are resolved first;
    // right and bottom are computed from the unrounded left and top; then each of the four
    // edges is rounded with roundedEdge(), so placements that share an edge in fractions yield
    // rectangles that share the same whole-point edge.
    [[nodiscard]] Rect frame(const Rect& area) const {
        const double left = area.minX() + x.resolved(area.width);
        const double top = area.minY() + y.resolved(area.height);
        const double right = left + width.resolved(area.width);
        const double bottom = top + height.resolved(area.height);
        const double l = roundedEdge(left);
        const double t = roundedEdge(top);
        return {l, t, roundedEdge(right) - l, roundedEdge(bottom) - t};
    }

    friend bool operator==(const Placement&, const Placement&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::Placement> {
    std::size_t operator()(const orvane::Placement& p) const noexcept {
        return orvane::hashValues(p.x, p.y, p.width, p.height);
    }
};
