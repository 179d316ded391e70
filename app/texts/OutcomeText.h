// OutcomeText.h: the sentence the panel's outcome line shows for the result of a request.
#pragma once

#include <QString>

#include "app/logic/LayoutRunner.h"

namespace orvane {

// The localized text of a result, in the interface language. Results naming what was run
// ("outcome.placed", "outcome.adjusted", and for a window made floating to be placed
// "outcome.placedFloating", "outcome.adjustedFloating") take the result's name; the
// adjusted ones also the frame's size as "unit.size" in whole points; "outcome.moverFailed" the
// exit status; "outcome.other" the error's description; every other outcome is a text without
// arguments. REQUIRES: the main thread (the texts come from the shared Language).
[[nodiscard]] QString outcomeText(const LayoutRunner::Result& result);

}  // namespace orvane
