// KWinMoveStep.h: the mover stand-in's move step on KDE Plasma (KWin on Wayland).
#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <vector>

#include "WindowSystem/RequestedMove.h"

namespace orvane::kwin {

// Carries out `moves` through a short KWin script (scripts/move.js) on the session bus: for each
// move in order, the frontmost window of that application (KWin's resource class) whose frame
// equals the move's is taken out of full screen and maximized and given the target frame, and
// counts as found even when it keeps another size (a minimum size, a terminal's cells). Each
// move waits until the window has settled: at once for an Xwayland window, whose frame KWin
// sets itself; for a Wayland client, until the frame is the target or the client has answered
// with another one, or `firstAnswer` passed without an answer. A window that closes meanwhile
// counts as not found. Whether each move's window was found, or an error text when KWin cannot
// be reached or its script fails.
[[nodiscard]] std::expected<std::vector<bool>, std::string> moveWindows(
    const std::vector<RequestedMove>& moves,
    std::chrono::milliseconds firstAnswer = std::chrono::milliseconds(1000));

}  // namespace orvane::kwin
