// ClientRequest.cpp: recognising `run`, `undo` and `list` on the command line.
#include "app/client/ClientRequest.h"

#include <string_view>

#include "app/client/Unicode.h"

namespace orvane::client {

// Turns the command lines that need only a running Orvane into the words to send, and returns none
// for the rest.
std::optional<std::vector<std::string>> clientRequest(std::span<const char* const> arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    const std::string_view word = arguments[0];
    if (word == "run") {
        auto rest = arguments.subspan(1);
        if (!rest.empty() && std::string_view(rest[0]) == "--") {
            rest = rest.subspan(1);
        }
        // Exactly one name must remain after the optional "--", so `run --` alone gives none. The
        // count is tested first because rest[0] is read next.
        if (rest.size() != 1 || *rest[0] == '\0' || !utf16(rest[0])) {
            return std::nullopt;
        }
        return std::vector<std::string>{"run", "--", rest[0]};
    }
    if ((word == "undo" || word == "list") && arguments.size() == 1) {
        return std::vector<std::string>{std::string(word)};
    }
    return std::nullopt;
}

}  // namespace orvane::client
