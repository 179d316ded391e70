// KWinReport.h: what KWin tells Orvane about windows and screens, read from the JSON that
// Orvane's scripts send and from KWin's getWindowInfo.
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem/bus/BusConnection.h"
#include "model/Display.h"
#include "model/Geometry.h"

namespace orvane::kwin {

// One window as the scripts report it (scripts/reader.js, windowOf).
struct KWinWindow {
    // KWin's id, a UUID in braces.
    std::string id;
    std::int32_t pid = 0;
    // The resource class: the application's name as KWin knows it.
    std::string app;
    // The frame, decorations included, in global coordinates.
    Rect frame;
    // A normal window or a dialog (not a panel, the desktop, a popup).
    bool normal = false;

    friend bool operator==(const KWinWindow&, const KWinWindow&) = default;
};

// {"x", "y", "width", "height"} as a Rect; none when a field is missing or not a number.
[[nodiscard]] std::optional<Rect> rectFrom(const nlohmann::json& json);

// A window object ({"id", "pid", "app", "frame", "normal"}), or null for none; an error text
// when the value is neither.
[[nodiscard]] std::expected<std::optional<KWinWindow>, std::string> windowFrom(
    const nlohmann::json& json);

// The screens ([{"frame": rect, "usable": rect}, …]) as displays numbered from 0 in that
// order; an error text when the value is not such a list. A usable area that strays outside
// its screen is cut to it.
[[nodiscard]] std::expected<std::vector<Display>, std::string> screensFrom(
    const nlohmann::json& json);

// The frame KWin has for the window with id `id` now (org.kde.KWin.getWindowInfo); none when
// KWin knows no such window (it has closed), an error when KWin cannot be asked.
[[nodiscard]] std::expected<std::optional<Rect>, bus::BusError> windowFrame(
    bus::BusConnection& bus, const std::string& id);

}  // namespace orvane::kwin
