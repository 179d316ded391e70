// InitialLayouts.cpp: the four layouts a library starts with.
#include "app/logic/InitialLayouts.h"

#include "app/texts/Localization.h"

namespace orvane {

namespace {

// Virtual key codes in the numbering stored files use.
constexpr std::uint16_t leftArrow = 123;
// The three codes differ from one another and from leftArrow, which is what keeps the initial
// shortcuts apart, since every layout gets the same modifiers.
constexpr std::uint16_t rightArrow = 124;
constexpr std::uint16_t returnKey = 36;
constexpr std::uint16_t cKey = 8;

WindowLayout layout(const char* nameKey, WindowAction action, std::uint16_t keyCode) {
    using Modifiers = KeyCombination::Modifiers;
    // The translated text is stored, not the key, so switching the language later does not rename
    // a layout already built.
    return {Uuid::random(), tr(nameKey).toStdString(), std::move(action),
            KeyCombination{keyCode, Modifiers{Modifiers::control(), Modifiers::option()}}};
}

WindowAction placing(double x, double width) {
    // The top is 0 and the height 1, so only the horizontal extent varies: placing(0.5, 0.5) runs
    // from the middle to the right edge.
    return WindowAction::place(Placement{Length::fraction(x), Length::fraction(0),
                                         Length::fraction(width), Length::fraction(1)});
}

}  // namespace

std::vector<WindowLayout> initialLayouts() {
    return {
        layout(textKey("layout.initial.left"), placing(0, 0.5), leftArrow),
        layout(textKey("layout.initial.right"), placing(0.5, 0.5), rightArrow),
        layout(textKey("layout.initial.full"), placing(0, 1), returnKey),
        layout(textKey("name.center"), WindowAction::center(), cKey),
    };
}

}  // namespace orvane
