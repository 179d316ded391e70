// GnomeMoveStep.cpp: one list of the windows per request, one MoveResizeFrame per move.
#include "WindowSystem/gnome/GnomeMoveStep.h"
#include "WindowSystem/DesktopBackEnd.h"

#include <algorithm>

namespace orvane::gnome {

// Matches each requested move to a window in a single list taken from the extension at the start,
// then asks for the new frame. The result has one entry per move, in the same order. An extension
// that stops answering midway ends the request with an error, and moves already made stay made.
std::expected<std::vector<bool>, std::string> moveWindows(ShellExtension& extension,
                                                          std::span<const RequestedMove> moves) {
    auto windows = extension.windows();
    if (!windows) {
        return std::unexpected("GNOME Shell's Orvane extension does not answer: " +
                               windows.error().message);
    }
    std::vector<bool> found;
    for (const auto& move : moves) {
        // A window is known by its app and its exact current frame. The list is not refreshed
        // between moves, so a later move must name the frame a window had at the start, not one an
        // earlier move gave it.
        const auto match = std::ranges::find_if(*windows, [&](const ShellWindow& w) {
            return w.app == move.app && w.frame == move.window;
        });
        if (match == windows->end()) {
            found.push_back(false);
            continue;
        }
        // Already in place: it counts as found and no call is made.
        if (move.frame == move.window) {
            found.push_back(true);
            continue;
        }
        auto moved = extension.moveResizeFrame(match->id, move.frame);
        if (!moved) {
            return std::unexpected("GNOME Shell's Orvane extension does not answer: " +
                                   moved.error().message);
        }
        // False when the extension answered but did not report the move as done; the remaining
        // moves still go on.
        found.push_back(*moved);
    }
    return found;
}

// Opens a connection for this one request and drops it on return, so it shares nothing with a
// running GnomeDesktop.
std::expected<std::vector<bool>, std::string> moveWindows(std::span<const RequestedMove> moves) {
    auto extension = ShellExtension::open();
    if (!extension) {
        return std::unexpected("no session bus: " + extension.error().message);
    }
    return moveWindows(*extension, moves);
}

// backEnd() starts from this value and adds `open`.
DesktopBackEnd moveStep() {
    return {
        "gnome",
        "xcb",
        [](const Environment& environment) {
            // Both variables are needed. The desktop name is searched as a substring because it
            // may be a list: "ubuntu:GNOME" matches.
            const auto wayland = environment("WAYLAND_DISPLAY");
            const auto desktop = environment("XDG_CURRENT_DESKTOP");
            return wayland && !wayland->empty() && desktop &&
                   desktop->find("GNOME") != std::string::npos;
        },
        {},
        [](const std::vector<RequestedMove>& moves) { return foundWindows(moveWindows(moves)); },
        {},
    };
}

}  // namespace orvane::gnome
