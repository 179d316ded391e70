// Measure.h: numbers and sizes as the interface writes them.
#pragma once

#include <QString>

#include <optional>

#include "model/Display.h"
#include "model/Spacing.h"
#include "model/WindowAction.h"

namespace orvane::Measure {

// The number with between 0 and `digits` fraction digits (trailing zeros dropped), never with
// grouping separators (1440, not 1,440), in the interface language's locale: "es" writes a
// decimal comma (0,5), "en" a point; when the system decides the language, the system's locale.
// With 0 digits a whole number; minus zero is written 0. REQUIRES: digits >= 0 (a negative count
// counts as 0); the main thread (the locale comes from the shared Language).
[[nodiscard]] QString number(double value, int digits);

}  // namespace orvane::Measure

namespace orvane {

// The size text the action editor shows under its preview: "preview.size" with the planned
// frame's size and the display's usable size, each as "unit.size" of width and height in whole
// points. The frame is planned for `place` actions only, with the usable frame standing in for
// the window, this display alone and step 0. None for `center` and `moveToDisplay` and when
// planning fails (for example when the spacing leaves no room).
[[nodiscard]] std::optional<QString> measures(const WindowAction& action, const Display& display,
                                              const Spacing& spacing);

}  // namespace orvane
