// PlanningErrorText.cpp: the message shown for each reason the planner refuses a frame.
#include "app/texts/PlanningErrorText.h"

#include "app/texts/Localization.h"

namespace orvane {

QString text(PlanningError error) {
    switch (error) {
        case PlanningError::noDisplay:
            return tr("outcome.noDisplay");
        case PlanningError::invalidMeasure:
            return tr("outcome.invalidMeasure");
        case PlanningError::spacingDoesNotFit:
            return tr("outcome.spacingDoesNotFit");
        case PlanningError::noOtherDisplay:
            return tr("outcome.noOtherDisplay");
    }
    return tr("outcome.invalidMeasure");
}

}  // namespace orvane
