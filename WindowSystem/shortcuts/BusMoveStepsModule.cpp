// BusMoveStepsModule.cpp: the module's entry (BusMoveSteps.h): KWin's and GNOME's move steps as
// Orvane itself links them.
#include <string_view>

#include "WindowSystem/shortcuts/BusMoveSteps.h"

extern "C" [[gnu::visibility("default")]] bool orvane_bus_move_step(const char* name,
                                                                    orvane::DesktopBackEnd* entry) {
    static_assert(
        std::is_same_v<decltype(&orvane_bus_move_step), orvane::BusMoveSteps::MoveStepOf>);
    const std::string_view asked = name;
    if (asked == "kwin") {
        *entry = orvane::kwin::moveStep();
        return true;
    }
    if (asked == "gnome") {
        *entry = orvane::gnome::moveStep();
        return true;
    }
    return false;
}
