// SwayMoveStep.cpp: finding the window in GET_TREE, RUN_COMMAND, and polling the tree until the
// frame settles.
#include "WindowSystem/sway/SwayMoveStep.h"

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

// Reads the window until its frame is `target`, or has not changed for quietAfterAnswer since
// it last did, or firstAnswer has passed without a change. Whether it still exists.
std::expected<bool, SystemError> settle(SwayConnection& sway, std::uint32_t id, const Rect& before,
                                        const Rect& target) {
    auto until = Clock::now() + firstAnswer;
    Rect last = before;
    while (Clock::now() < until) {
        auto all = windows(sway);
        if (!all) {
            return std::unexpected(all.error());
        }
        const auto found = windowWithId(*all, id);
        if (!found) {
            return false;
        }
        if (found->frame == target) {
            return true;
        }
        if (found->frame != last) {
            last = found->frame;
            until = Clock::now() + quietAfterAnswer;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    return true;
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

std::expected<bool, SystemError> moveWindow(SwayConnection& sway, std::string_view app,
                                            const Rect& window, const Rect& target) {
    auto all = windows(sway);
    if (!all) {
        return std::unexpected(all.error());
    }
    const auto found = std::ranges::find_if(
        *all, [&](const SwayWindow& w) { return w.appName == app && w.frame == window; });
    if (found == all->end()) {
        return false;
    }
    if (window == target) {
        return true;
    }
    const std::string criteria = "[con_id=" + std::to_string(found->id) + "] ";
    std::string commands;
    const auto mark = markOf(*found);
    if (found->floating && mark && *mark == tiledMark(found->id, target)) {
        commands = criteria + "floating disable, unmark " + *mark;
    } else {
        if (found->fullscreen) {
            commands += "fullscreen disable, ";
        }
        if (!found->floating) {
            // A mark left by an earlier float that the user undid by hand goes first.
            if (mark) {
                commands += "unmark " + *mark + ", ";
            }
            commands += "floating enable, mark --add " + tiledMark(found->id, found->frame) + ", ";
        }
        commands = criteria + commands + "resize set width " + number(target.width) +
                   " px height " + number(target.height) + " px, move absolute position " +
                   number(target.x) + " " + number(target.y);
    }
    if (auto ran = sway.run(commands); !ran) {
        return std::unexpected(ran.error());
    }
    return settle(sway, found->id, found->frame, target);
}

}  // namespace orvane::sway
