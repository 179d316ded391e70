// Spacing.h: the gap kept between windows, and optionally at the screen edges.
#pragma once

#include <functional>

#include "model/Hashing.h"

namespace orvane {

struct Spacing {
    // Gap in points between windows placed side by side; the planner refuses negative values
    // with PlanningError::invalidMeasure.
    int points = 0;
    // Whether the same gap is also kept between a window and the edges of the usable area.
    bool includesScreenEdges = true;

    friend bool operator==(const Spacing&, const Spacing&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::Spacing> {
    std::size_t operator()(const orvane::Spacing& s) const noexcept {
        return orvane::hashValues(s.points, s.includesScreenEdges);
    }
};
