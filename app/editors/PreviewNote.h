// PreviewNote.h: the note under the action editor's preview.
#pragma once

#include <optional>
#include <vector>

#include "app/editors/NoteSlot.h"
#include "model/Display.h"
#include "model/Spacing.h"
#include "model/WindowAction.h"

namespace orvane {

// The action planned with the main display's usable frame standing in for the window, on all
// `displays`, at step 0. When planning fails: the error's text, as an error, except for
// noOtherDisplay, which is explained as a plain note (one display has nowhere to move to). When
// it succeeds: the size text measures() gives for the main display, as a plain note; none when
// it gives none (actions other than `place`). None when there is no main display.
[[nodiscard]] std::optional<NoteText> previewNote(const WindowAction& action,
                                                  const std::vector<Display>& displays,
                                                  const Spacing& spacing);

}  // namespace orvane
