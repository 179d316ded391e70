// KWinReport.h: what KWin tells Orvane about windows and screens, read from the JSON that
// Orvane's scripts send and from KWin's getWindowInfo.
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem/DesktopWindowReader.h"
#include "WindowSystem/bus/BusConnection.h"
#include "model/Geometry.h"

namespace orvane::kwin {

// One window as the reader script reports it (scripts/reader.js, windowOf): KWin's id (a UUID
// in braces) and the window as DesktopWindowReader takes it, whose `id` is left 0 for the
// reader to number.
struct KWinWindow {
    std::string id;
    DesktopWindow window;

    friend bool operator==(const KWinWindow&, const KWinWindow&) = default;
};

// {"x", "y", "width", "height"} as a Rect; none when a field is missing or not a number.
[[nodiscard]] std::optional<Rect> rectFrom(const nlohmann::json& json);

// A window object ({"id", "pid", "app", "frame", "ordinary", "minimized", "elsewhere",
// "transparent"}); an error text when a field is missing or of another type. A pid of 0 (KWin's
// for none) and an empty resource class are told as unknown.
[[nodiscard]] std::expected<KWinWindow, std::string> windowFrom(const nlohmann::json& json);

// The screens ([{"frame": rect, "usable": rect}, …]) as monitors numbered from 0 in that order,
// the first one primary; an error text when the value is not such a list.
[[nodiscard]] std::expected<std::vector<DesktopMonitor>, std::string> screensFrom(
    const nlohmann::json& json);

// The frame KWin has for the window with id `id` now (org.kde.KWin.getWindowInfo); none when
// KWin knows no such window (it has closed), an error when KWin cannot be asked.
[[nodiscard]] std::expected<std::optional<Rect>, bus::BusError> windowFrame(bus::BusConnection& bus,
                                                                            const std::string& id);

}  // namespace orvane::kwin
