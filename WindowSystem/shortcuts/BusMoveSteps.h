// BusMoveSteps.h: the move steps that reach their desktop over the session bus (KWin's and
// GNOME's), built as a module beside the stand-in program, which loads it only on a Wayland
// session, so that on X11 and sway the stand-in loads no bus library.
#pragma once

#include <string_view>

#include "WindowSystem/DesktopBackEnd.h"

namespace orvane::BusMoveSteps {

// The module's file, in the stand-in program's own folder (the build tree's and the installed).
inline constexpr std::string_view moduleFile = "bus-move-steps.so";

// The module's one entry, looked up by this name: fills `entry` with the move step's entry
// (kwin::moveStep(), gnome::moveStep()) of the back end named `name`; false for another name.
// The stand-in and the module are built together, so C++ values cross between them.
inline constexpr const char* entryName = "orvane_bus_move_step";
using MoveStepOf = bool (*)(const char* name, DesktopBackEnd* entry);

}  // namespace orvane::BusMoveSteps
