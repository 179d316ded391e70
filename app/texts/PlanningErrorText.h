// PlanningErrorText.h: the message shown for each reason the planner refuses a frame.
#pragma once

#include <QString>

#include "model/PlanningError.h"

namespace orvane {

// The localized message: "outcome.noDisplay", "outcome.invalidMeasure",
// "outcome.spacingDoesNotFit" or "outcome.noOtherDisplay", without arguments.
[[nodiscard]] QString text(PlanningError error);

}  // namespace orvane
