// SwayTree.cpp: walking GET_TREE's nodes and pairing outputs with their visible workspaces.
#include "WindowSystem/sway/SwayTree.h"

#include <algorithm>
#include <utility>

namespace orvane::sway {

// The node is checked to be an object, then to have the key, and only then is it indexed, because
// `operator[]` on a const json requires the key to exist. A fractional or negative id, such as -1,
// gives none, so it cannot wrap into a large unsigned number.
std::optional<std::uint32_t> idOf(const nlohmann::json& node) {
    if (!node.is_object() || !node.contains("id") || !node["id"].is_number_integer() ||
        node["id"].get<std::int64_t>() < 0) {
        return std::nullopt;
    }
    return node["id"].get<std::uint32_t>();
}

namespace {

using Json = nlohmann::json;

// All or nothing: one missing or non-numeric field gives none, never a partly filled Rect.
// `contains()` is false for anything but an object, so `node` may be any json value.
std::optional<Rect> rectOf(const Json& node, const char* key) {
    if (!node.contains(key) || !node[key].is_object()) {
        return std::nullopt;
    }
    const Json& r = node[key];
    for (const char* field : {"x", "y", "width", "height"}) {
        if (!r.contains(field) || !r[field].is_number()) {
            return std::nullopt;
        }
    }
    return Rect{r["x"].get<double>(), r["y"].get<double>(), r["width"].get<double>(),
                r["height"].get<double>()};
}

std::string stringAt(const Json& node, const char* key) {
    return node.contains(key) && node[key].is_string() ? node[key].get<std::string>() : "";
}

// A view carries the application's process and either an app_id or X11 window properties.
bool isView(const Json& node) {
    return node.contains("pid") && node["pid"].is_number_integer() &&
           ((node.contains("app_id") && node["app_id"].is_string()) ||
            (node.contains("window_properties") && node["window_properties"].is_object()));
}

// Walks depth first and appends views to `windows`. `floating` is handed down, so whatever lies
// inside a floating container counts as floating too. A view ends its branch: nothing below it is
// searched.
void collect(const Json& node, bool floating, std::vector<SwayWindow>& windows) {
    if (!node.is_object()) {
        return;
    }
    if (isView(node)) {
        const auto rect = rectOf(node, "rect");
        const auto deco = rectOf(node, "deco_rect");
        const auto id = idOf(node);
        // Without a frame or an id the view could be neither matched nor addressed by con_id, so
        // it is left out of the list.
        if (!rect || !id) {
            return;
        }
        SwayWindow window;
        window.id = *id;
        window.processID = node["pid"].get<std::int32_t>();
        window.appName = stringAt(node, "app_id");
        // isView() accepts a node with window properties alone; a missing or null app_id reads as
        // "" and the X11 class takes its place.
        if (window.appName.empty() && node.contains("window_properties")) {
            window.appName = stringAt(node["window_properties"], "class");
        }
        // With a rect at y 50, height 400, and a title bar of 20, the frame has y 30 and height
        // 420: the bottom edge stays at 450. moveWindow() compares this frame exactly, so a change
        // here changes which windows it finds.
        const double title = deco ? deco->height : 0;
        window.frame = {rect->x, rect->y - title, rect->width, rect->height + title};
        window.floating = floating || stringAt(node, "type") == "floating_con";
        window.fullscreen = node.value("fullscreen_mode", 0) != 0;
        window.focused = node.value("focused", false);
        window.visible = node.value("visible", false);
        if (node.contains("marks") && node["marks"].is_array()) {
            for (const auto& mark : node["marks"]) {
                if (mark.is_string()) {
                    window.marks.push_back(mark.get<std::string>());
                }
            }
        }
        windows.push_back(std::move(window));
        return;
    }
    // Each child with whether it floats, in the tree's order, then in focus order.
    std::vector<std::pair<const Json*, bool>> children;
    for (const char* list : {"nodes", "floating_nodes"}) {
        if (node.contains(list) && node[list].is_array()) {
            // The reference matters: `children` keeps the address of the node in the tree, and a
            // copy would be gone after each turn of the loop.
            for (const auto& child : node[list]) {
                children.emplace_back(&child,
                                      floating || std::string_view(list) == "floating_nodes");
            }
        }
    }
    std::vector<std::uint32_t> focus;
    if (node.contains("focus") && node["focus"].is_array()) {
        for (const auto& id : node["focus"]) {
            if (id.is_number_integer()) {
                focus.push_back(id.get<std::uint32_t>());
            }
        }
    }
    // The rank is the position in `focus`, or the list's length for a child that is not listed.
    // With focus [7, 5], the children 5, 6, 7 rank 1, 2, 0 and are walked as 7, 5, 6.
    const auto rank = [&](const Json* child) {
        const auto id = idOf(*child);
        const auto at = id ? std::ranges::find(focus, *id) : focus.end();
        return static_cast<std::size_t>(at - focus.begin());
    };
    // Unlisted children all share the last rank, so only a stable sort keeps them in tree order,
    // tiled before floating.
    std::ranges::stable_sort(children, {}, [&](const auto& child) { return rank(child.first); });
    for (const auto& [child, floats] : children) {
        collect(*child, floats, windows);
    }
}

}  // namespace

std::vector<SwayWindow> windowsOf(const Json& tree) {
    std::vector<SwayWindow> windows;
    collect(tree, false, windows);
    return windows;
}

std::optional<SwayWindow> windowWithId(const std::vector<SwayWindow>& windows, std::uint32_t id) {
    for (const SwayWindow& window : windows) {
        if (window.id == id) {
            return window;
        }
    }
    return std::nullopt;
}

std::vector<Display> displaysOf(const Json& outputs, const Json& workspaces) {
    std::vector<Display> displays;
    if (!outputs.is_array() || !workspaces.is_array()) {
        return displays;
    }
    for (const Json& output : outputs) {
        // Both helpers accept a value that is not an object, so they may run ahead of the check
        // below. `value()` throws on one, which is why `is_object()` comes first in that
        // condition.
        const auto rect = rectOf(output, "rect");
        const auto id = idOf(output);
        if (!output.is_object() || !output.value("active", false) || !rect || !id) {
            continue;
        }
        const std::string name = stringAt(output, "name");
        const std::string current = stringAt(output, "current_workspace");
        Rect usable = *rect;
        for (const Json& workspace : workspaces) {
            // The name alone is not enough: the workspace must also say it is on this output. For
            // an output of 1920 x 1080 whose workspace rect starts at y 30 with height 1050, the
            // usable area is that smaller rect.
            if (workspace.is_object() && stringAt(workspace, "output") == name &&
                stringAt(workspace, "name") == current) {
                if (const auto area = rectOf(workspace, "rect")) {
                    usable = *area;
                }
            }
        }
        displays.push_back(Display{*id, *rect, usable});
    }
    return displays;
}

}  // namespace orvane::sway
