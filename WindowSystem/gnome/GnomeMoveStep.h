// GnomeMoveStep.h: the mover's move step on GNOME Shell: the windows of a request found among
// the extension's windows and moved by their ids.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <vector>

#include "WindowSystem/RequestedMove.h"
#include "WindowSystem/gnome/ShellExtension.h"

namespace orvane::gnome {

// Carries out `moves` in order, each on the front-most window of its application whose frame
// equals the move's (as the reader reported it): whether each was found. A window that is
// already in place counts as found and is left alone. An error text when the extension cannot
// be reached.
[[nodiscard]] std::expected<std::vector<bool>, std::string> moveWindows(
    ShellExtension& extension, std::span<const RequestedMove> moves);

// The same on a new connection to the session bus.
[[nodiscard]] std::expected<std::vector<bool>, std::string> moveWindows(
    std::span<const RequestedMove> moves);

}  // namespace orvane::gnome
