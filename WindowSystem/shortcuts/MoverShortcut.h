// MoverShortcut.h: the mover shortcut's work: the request in, the windows moved, the response out.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "WindowSystem/DesktopBackEnd.h"
#include "WindowSystem/FoundWindow.h"
#include "WindowSystem/RequestedMove.h"

namespace orvane::MoverShortcut {

// The moves of a request {"version":1,"moves":[{"window":{"app","x","y","width","height"},
// "frame":{"x","y","width","height"}}, …]}; an error text when it is not JSON, has another
// version, or a move lacks a field or has one of the wrong type. Other keys are ignored.
[[nodiscard]] std::expected<std::vector<RequestedMove>, std::string> parsedRequest(
    std::string_view json);

// The response {"version":1,"found":[the FoundWindow number of each move]}.
[[nodiscard]] std::string response(const std::vector<FoundWindow>& found);

// The move step of the session's back end (chooseMoveStep(), as orvane chooses it), readied
// before the request is known (DesktopBackEnd::readyMoveStep): connected to the desktop where
// that helps. An error text when no back end can be chosen.
[[nodiscard]] std::expected<MoveWindows, std::string> readiedMoveStep();

// Carries out a request with `step` (readiedMoveStep()): the response, or an error text when
// the request is malformed, no back end could be chosen or the desktop cannot be reached.
[[nodiscard]] std::expected<std::string, std::string> run(
    std::string_view request, const std::expected<MoveWindows, std::string>& step);

}  // namespace orvane::MoverShortcut
