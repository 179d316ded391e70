// LayoutPlanner.h: decides where a window goes. Pure functions, no state.
#pragma once

#include <expected>
#include <optional>
#include <vector>

#include "model/Display.h"
#include "model/Geometry.h"
#include "model/Placement.h"
#include "model/PlanningError.h"
#include "model/Spacing.h"
#include "model/WindowAction.h"

namespace orvane::LayoutPlanner {

// The target frame of an action for a window frame. `step` is the repeat count (0 for a plain
// run); a `place` action cycles one axis through 1/2, 2/3 and 1/3 of the usable area for
// step % 3 = 1 or 2. Failures, first failing check wins: place: noDisplay, invalidMeasure (frame
// under 1 x 1 or not finite), invalidMeasure (negative spacing), spacingDoesNotFit; center:
// noDisplay only; moveToDisplay: noDisplay, noOtherDisplay, invalidMeasure (window),
// invalidMeasure (spacing), invalidMeasure (new frame), spacingDoesNotFit.
[[nodiscard]] std::expected<Rect, PlanningError> frame(const WindowAction& action,
                                                       const Rect& window,
                                                       const std::vector<Display>& displays,
                                                       const Spacing& spacing, int step);

// The display a rectangle belongs to: the largest overlap with a display's frame (the first of
// equals), else the display nearest to the rectangle's centre. None only for an empty list.
[[nodiscard]] std::optional<Display> display(const Rect& rect,
                                             const std::vector<Display>& displays);

// The placement's frame on that display's usable area with the spacing applied.
[[nodiscard]] std::expected<Rect, PlanningError> framePlacing(const Placement& placement,
                                                              const Display& display,
                                                              const Spacing& spacing);

// The placement that reproduces a window frame, with each field in the case (points or
// fraction) of the same field of `units`; nothing is rounded. Fails with noDisplay,
// invalidMeasure (window), invalidMeasure (spacing), in that order.
[[nodiscard]] std::expected<Placement, PlanningError> placement(
    const Rect& window, const std::vector<Display>& displays, const Spacing& spacing,
    const Placement& units);

}  // namespace orvane::LayoutPlanner
