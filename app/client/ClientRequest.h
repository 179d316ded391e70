// ClientRequest.h: the command lines that the `orvane` program answers itself.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::client {

// The words to hand the running Orvane for the commands that only talk to it and need nothing
// of the application's own: `run NAME` (or `run -- NAME`), `undo` and `list`, as
// Command::words says them. None for every other command line (none, help, usage errors, the
// commands that start Orvane or wait for it to end, a name that is not UTF-8): the application
// program answers those. `arguments` excludes the program's own name.
[[nodiscard]] std::optional<std::vector<std::string>> clientRequest(
    std::span<const char* const> arguments);

}  // namespace orvane::client
