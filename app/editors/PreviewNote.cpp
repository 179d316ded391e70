// PreviewNote.cpp: plans the action on the main display and words the outcome.
#include "app/editors/PreviewNote.h"

#include "app/logic/AppState.h"
#include "app/texts/Measure.h"
#include "app/texts/PlanningErrorText.h"
#include "model/LayoutPlanner.h"

namespace orvane {

// Words what an action would do on the main display: the planner's error if it fails, otherwise
// the measured size if there is one.
std::optional<NoteText> previewNote(const WindowAction& action,
                                    const std::vector<Display>& displays, const Spacing& spacing) {
    const auto display = main(displays);
    if (!display) {
        return std::nullopt;
    }
    const auto planned = LayoutPlanner::frame(action, display->usableFrame, displays, spacing, 0);
    if (!planned) {
        return NoteText{text(planned.error()), planned.error() != PlanningError::noOtherDisplay};
    }
    // Measured only after planning succeeded, so an action that cannot be planned shows its error
    // and not a size.
    if (auto size = measures(action, *display, spacing)) {
        return NoteText{*size, false};
    }
    return std::nullopt;
}

}  // namespace orvane
