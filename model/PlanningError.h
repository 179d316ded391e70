// PlanningError.h: why the planner refused to plan a frame.
#pragma once

namespace orvane {

enum class PlanningError {
    // There is no display to plan on.
    noDisplay,
    // The spacing is negative, or a planned frame is not finite or smaller than 1 x 1 point.
    invalidMeasure,
    // The gap leaves no room of at least 1 x 1 point for the window.
    spacingDoesNotFit,
    // A move to another display was asked with fewer than two displays.
    noOtherDisplay,
};

}  // namespace orvane
