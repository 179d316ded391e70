// ActionKind.cpp: action kinds and the catalogue of ready-made placements.
#include "app/logic/ActionKind.h"

#include "app/texts/Localization.h"

namespace orvane {

// Sorts window actions into kinds, gives each kind its label key, and builds the fixed catalogue
// of placements. On its first call placements() has catalogue() run every name key and its four
// fractions through placed(). The kind functions keep no state. An action that is neither Place
// nor Center counts as moveToDisplay, so a further case of WindowAction needs its own test here.
ActionKind kindOf(const WindowAction& action) {
    if (std::holds_alternative<WindowAction::Place>(action.value)) {
        return ActionKind::place;
    }
    if (std::holds_alternative<WindowAction::Center>(action.value)) {
        return ActionKind::center;
    }
    return ActionKind::moveToDisplay;
}

const char* labelKey(ActionKind kind) {
    switch (kind) {
        case ActionKind::place:
            return textKey("kind.place");
        case ActionKind::center:
            return textKey("kind.center");
        case ActionKind::moveToDisplay:
            return textKey("kind.moveToDisplay");
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new kind lacks its case.
    return textKey("kind.place");
}

namespace {

// A template placed at (x, y) with size (width, height), all fractions, each axis normalised as
// the editors store it.
PlacementTemplate placed(const char* key, double x, double y, double width, double height) {
    // Start and size of one axis go in together, since normalising them separately could leave a
    // gap or overlap between neighbouring thirds.
    const auto [left, across] = Length::edited(Length::fraction(x), Length::fraction(width));
    const auto [top, down] = Length::edited(Length::fraction(y), Length::fraction(height));
    return {WindowAction::place(Placement{left, top, across, down}), key, key};
}

std::vector<PlacementGroup> catalogue() {
    // Starts and widths share this one value: the right two thirds start at 1/3 and are 2/3 wide,
    // so they end at 1.
    constexpr double third = 1.0 / 3.0;
    return {
        {textKey("new.halves"),
         {placed(textKey("name.half.left"), 0, 0, 0.5, 1),
          placed(textKey("name.half.right"), 0.5, 0, 0.5, 1),
          placed(textKey("name.half.top"), 0, 0, 1, 0.5),
          placed(textKey("name.half.bottom"), 0, 0.5, 1, 0.5)}},
        {textKey("new.thirds"),
         {placed(textKey("name.third.left"), 0, 0, third, 1),
          placed(textKey("name.third.center"), third, 0, third, 1),
          placed(textKey("name.third.right"), 2 * third, 0, third, 1),
          placed(textKey("name.twoThirds.left"), 0, 0, 2 * third, 1),
          placed(textKey("name.twoThirds.right"), third, 0, 2 * third, 1)}},
        {textKey("new.quarters"),
         {placed(textKey("name.quarter.topLeft"), 0, 0, 0.5, 0.5),
          placed(textKey("name.quarter.topRight"), 0.5, 0, 0.5, 0.5),
          placed(textKey("name.quarter.bottomLeft"), 0, 0.5, 0.5, 0.5),
          placed(textKey("name.quarter.bottomRight"), 0.5, 0.5, 0.5, 0.5)}},
        {textKey("new.large"),
         {placed(textKey("name.full"), 0, 0, 1, 1),
          placed(textKey("name.almostFull"), 0.05, 0.05, 0.9, 0.9)}},
    };
}

}  // namespace

const std::vector<PlacementGroup>& placements() {
    // Initialised once even when several threads call first; the reference returned stays valid
    // until static objects are destroyed.
    static const std::vector<PlacementGroup> groups = catalogue();
    return groups;
}

}  // namespace orvane
