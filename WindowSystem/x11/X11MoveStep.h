// X11MoveStep.h: the mover stand-in's move step on an X11 desktop.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "WindowSystem/RequestedMove.h"

namespace orvane::x11 {

// Carries out `moves` on the X display named by DISPLAY: for each move in order, the frontmost
// client of that application (WM_CLASS's class part) whose frame equals the move's is moved and
// resized so that its frame becomes the target, and counts as found even when it refuses that
// size. A maximized or fullscreen window, whose moves window managers ignore, is first taken
// out of those states; each move waits until the window manager has carried it out. Whether
// each move's window was found, or an error text when the display cannot be opened.
[[nodiscard]] std::expected<std::vector<bool>, std::string> moveWindows(
    const std::vector<RequestedMove>& moves);

}  // namespace orvane::x11
