// SwayMoveStep.cpp: finding the window in GET_TREE, RUN_COMMAND, and polling the tree until the
// frame settles.
#include "WindowSystem/sway/SwayMoveStep.h"
#include "WindowSystem/DesktopBackEnd.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>

#include "WindowSystem/sway/SwayTree.h"

namespace orvane::sway {
namespace {

using Clock = std::chrono::steady_clock;

// How often the tree is read while a move is carried out.
constexpr std::chrono::milliseconds pollInterval{10};
// How often a window that settles elsewhere is placed again.
constexpr int placeAttempts = 3;

std::string number(double value) {
    return std::to_string(static_cast<long long>(std::lround(value)));
}

std::expected<std::vector<SwayWindow>, SystemError> windows(SwayConnection& sway) {
    auto tree = sway.request(Request::getTree);
    if (!tree) {
        return std::unexpected(tree.error());
    }
    return windowsOf(*tree);
}

// Reads the window until its frame has stopped changing: quietAfterAnswer after it last
// changed, or firstAnswer when it never does. sway reports the frame it asks of the client at
// once, and the size a client commits later (a late answer to an earlier configure, a size of
// its own) replaces it, so a frame that has just reached the target may still leave it. The
// frame it settled on; none when the window is gone.
std::expected<std::optional<Rect>, SystemError> settle(SwayConnection& sway, std::uint32_t id,
                                                       const Rect& before) {
    auto until = Clock::now() + firstAnswer;
    Rect last = before;
    while (Clock::now() < until) {
        auto all = windows(sway);
        if (!all) {
            return std::unexpected(all.error());
        }
        const auto found = windowWithId(*all, id);
        if (!found) {
            return std::nullopt;
        }
        if (found->frame != last) {
            last = found->frame;
            until = Clock::now() + quietAfterAnswer;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    return last;
}

// Whether the window was still there once it settled.
std::expected<FoundWindow, SystemError> settled(SwayConnection& sway, std::uint32_t id,
                                                const Rect& before) {
    auto frame = settle(sway, id, before);
    if (!frame) {
        return std::unexpected(frame.error());
    }
    return frame->has_value() ? FoundWindow::found : FoundWindow::notFound;
}

std::optional<std::string> markOf(const SwayWindow& window) {
    const std::string prefix = "_orvane_tiled_" + std::to_string(window.id) + "_";
    for (const std::string& mark : window.marks) {
        if (mark.starts_with(prefix)) {
            return mark;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string tiledMark(std::uint32_t id, const Rect& tiledFrame) {
    return "_orvane_tiled_" + std::to_string(id) + "_" + number(tiledFrame.x) + "_" +
           number(tiledFrame.y) + "_" + number(tiledFrame.width) + "_" + number(tiledFrame.height);
}

std::expected<FoundWindow, SystemError> moveWindow(SwayConnection& sway, std::string_view app,
                                                   const Rect& window, const Rect& target) {
    auto all = windows(sway);
    if (!all) {
        return std::unexpected(all.error());
    }
    const auto found = std::ranges::find_if(
        *all, [&](const SwayWindow& w) { return w.appName == app && w.frame == window; });
    if (found == all->end()) {
        return FoundWindow::notFound;
    }
    if (window == target) {
        return FoundWindow::found;
    }
    const std::string criteria = "[con_id=" + std::to_string(found->id) + "] ";
    const auto mark = markOf(*found);
    if (found->floating && mark && *mark == tiledMark(found->id, target)) {
        if (auto ran = sway.run(criteria + "floating disable, unmark " + *mark); !ran) {
            return std::unexpected(ran.error());
        }
        return settled(sway, found->id, found->frame);
    }
    Rect from = found->frame;
    if (found->fullscreen || !found->floating) {
        std::string first = found->fullscreen ? "fullscreen disable" : "";
        if (!found->floating) {
            // A mark left by an earlier float that the user undid by hand goes first.
            first += (first.empty() ? "" : ", ") +
                     std::string(mark ? "unmark " + *mark + ", " : "") +
                     "floating enable, mark --add " + tiledMark(found->id, found->frame);
        }
        // The client answers with a size of its own, which sway adopts for a floating window;
        // placed before that answer, the window would take it over the target.
        if (auto ran = sway.run(criteria + first); !ran) {
            return std::unexpected(ran.error());
        }
        auto released = settle(sway, found->id, from);
        if (!released) {
            return std::unexpected(released.error());
        }
        if (!*released) {
            return FoundWindow::notFound;
        }
        from = **released;
    }
    const std::string place = "resize set width " + number(target.width) + " px height " +
                              number(target.height) + " px, move absolute position " +
                              number(target.x) + " " + number(target.y);
    // A client that answers an earlier configure late gets its size back from sway, over
    // ours: placed once more, it lands. A window that settles on the same other frame twice
    // holds it (a minimum size) and is left there.
    std::optional<Rect> held;
    for (int attempt = 0; attempt < placeAttempts; ++attempt) {
        if (auto ran = sway.run(criteria + place); !ran) {
            return std::unexpected(ran.error());
        }
        auto frame = settle(sway, found->id, from);
        if (!frame) {
            return std::unexpected(frame.error());
        }
        if (!*frame) {
            return FoundWindow::notFound;
        }
        if (**frame == target || **frame == held) {
            break;
        }
        held = from = **frame;
    }
    return found->floating ? FoundWindow::found : FoundWindow::madeFloating;
}

std::expected<std::vector<FoundWindow>, std::string> moveWindows(
    const std::vector<RequestedMove>& moves) {
    auto sway = SwayConnection::open();
    if (!sway) {
        return std::unexpected(sway.error().description);
    }
    std::vector<FoundWindow> found;
    for (const RequestedMove& move : moves) {
        auto moved = moveWindow(*sway, move.app, move.window, move.frame);
        if (!moved && !sway->isOpen()) {
            return std::unexpected(moved.error().description);
        }
        found.push_back(moved.value_or(FoundWindow::found));
    }
    return found;
}

DesktopBackEnd moveStep() {
    return {
        "sway",
        "xcb",
        [](const Environment& environment) {
            const auto socket = environment("SWAYSOCK");
            return socket && !socket->empty();
        },
        {},
        [](const std::vector<RequestedMove>& moves) { return moveWindows(moves); },
        {},
    };
}

}  // namespace orvane::sway
