// SwayTree.h: the windows and displays sway's IPC reports, as Orvane reads them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/Display.h"
#include "model/Geometry.h"

namespace orvane::sway {

// One window (a view: a container that holds an application's surface) of GET_TREE.
struct SwayWindow {
    // The container's id (con_id), which the window keeps for its whole life.
    std::uint32_t id = 0;
    std::int32_t processID = 0;
    // The Wayland app_id, or for an XWayland window its X11 class.
    std::string appName;
    // The container's `rect` grown upwards by its title bar (`deco_rect`'s height): what the
    // user sees of the window, and what resize set and move absolute position act on.
    Rect frame;
    bool floating = false;
    // Covers its output or the whole desktop (fullscreen_mode 1 or 2).
    bool fullscreen = false;
    bool focused = false;
    // Shown now: on a visible workspace and not hidden behind another tab.
    bool visible = false;
    std::vector<std::string> marks;

    friend bool operator==(const SwayWindow&, const SwayWindow&) = default;
};

// Every window of a GET_TREE reply, the scratchpad's included (never visible), in focus
// order: each node's children in the order of its `focus` list (most recently focused first),
// those it does not list after them in the tree's order; so the focused window comes first.
// Empty when the reply is not a tree.
[[nodiscard]] std::vector<SwayWindow> windowsOf(const nlohmann::json& tree);

// The container id of a node of a reply; none when it has no proper one.
[[nodiscard]] std::optional<std::uint32_t> idOf(const nlohmann::json& node);

// The window with container id `id` in the list; none when there is none.
[[nodiscard]] std::optional<SwayWindow> windowWithId(const std::vector<SwayWindow>& windows,
                                                     std::uint32_t id);

// The active outputs of a GET_OUTPUTS reply, in its order, each with its container id, its rect
// and as usable area the rect of its visible workspace (GET_WORKSPACES), which leaves out the
// bars; an output whose workspace is unknown keeps its whole rect. Empty when the replies are
// not lists.
[[nodiscard]] std::vector<Display> displaysOf(const nlohmann::json& outputs,
                                              const nlohmann::json& workspaces);

}  // namespace orvane::sway
