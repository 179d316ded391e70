// InitialLayouts.h: the four layouts a library starts with.
#pragma once

#include <vector>

#include "model/WindowLayout.h"

namespace orvane {

// Left half (control-option-left arrow), right half (control-option-right arrow), full screen
// (control-option-Return) and centre (control-option-C), in that order, all in fractions of the
// usable area. Each has a fresh random id, and its name is looked up with `tr` when the list is
// built, so it is stored in the interface language of that moment. The four shortcuts never
// clash. REQUIRES: the main thread (the names come from `tr`).
[[nodiscard]] std::vector<WindowLayout> initialLayouts();

}  // namespace orvane
