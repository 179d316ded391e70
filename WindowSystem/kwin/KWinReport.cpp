// KWinReport.cpp: the scripts' JSON and getWindowInfo's dictionary, read into model values.
#include "WindowSystem/kwin/KWinReport.h"

#include <nlohmann/json.hpp>

#include "WindowSystem/kwin/KWinScript.h"

namespace orvane::kwin {

using Json = nlohmann::json;

// Turns loosely typed answers from KWin into model values, taking each value whole or not at all:
// one missing or mistyped field rejects the rectangle, window or screen list it belongs to. The
// window and screen readers both get their rectangles from the same JSON helper and put an error
// text in place of its plain none. The frame query asks KWin over the bus instead, waits for the
// reply and picks the same four numbers out of a dictionary. Nothing is kept between calls.
std::optional<Rect> rectFrom(const Json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    double values[4];
    const char* keys[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const auto field = json.find(keys[i]);
        if (field == json.end() || !field->is_number()) {
            return std::nullopt;
        }
        values[i] = field->get<double>();
    }
    return Rect{values[0], values[1], values[2], values[3]};
}

std::expected<KWinWindow, std::string> windowFrom(const Json& json) {
    if (!json.is_object()) {
        return std::unexpected("a window that is not an object");
    }
    // Gives a pointer into `json`, or null for an absent key, so that presence and type can be
    // tested together further down. The pointers are good only as long as `json` is.
    const auto field = [&](const char* key) {
        const auto found = json.find(key);
        return found == json.end() ? nullptr : &*found;
    };
    const auto* id = field("id");
    const auto* pid = field("pid");
    const auto* app = field("app");
    const auto frame = field("frame") ? rectFrom(*field("frame")) : std::nullopt;
    // The order here is tied to the assignments from `values[0]` to `values[3]` below: a flag
    // added or moved in one place must follow in the other, or windows get each other's
    // properties.
    const char* flags[] = {"ordinary", "minimized", "elsewhere", "transparent"};
    bool values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto* flag = field(flags[i]);
        if (flag == nullptr || !flag->is_boolean()) {
            return std::unexpected(std::string("a window without ") + flags[i]);
        }
        values[i] = flag->get<bool>();
    }
    // Each null test stands before its type test, since an absent key gives a null pointer.
    // `frame` is also none when the key is there but one of its four numbers is not.
    if (id == nullptr || !id->is_string() || pid == nullptr || !pid->is_number_integer() ||
        app == nullptr || !app->is_string() || !frame) {
        return std::unexpected("a window without its id, pid, app or frame");
    }
    DesktopWindow window;
    // A pid of 0 or below leaves `processID` unset, so that no caller takes it for a real process.
    if (const auto process = pid->get<std::int32_t>(); process > 0) {
        window.processID = process;
    }
    if (auto name = app->get<std::string>(); !name.empty()) {
        window.appName = std::move(name);
    }
    window.frame = *frame;
    window.ordinary = values[0];
    window.minimized = values[1];
    window.elsewhere = values[2];
    window.transparent = values[3];
    return KWinWindow{id->get<std::string>(), window};
}

std::expected<std::vector<DesktopMonitor>, std::string> screensFrom(const Json& json) {
    if (!json.is_array()) {
        return std::unexpected("screens that are not a list");
    }
    std::vector<DesktopMonitor> monitors;
    for (const auto& screen : json) {
        const auto frame = screen.is_object() && screen.contains("frame")
                               ? rectFrom(screen["frame"])
                               : std::nullopt;
        const auto usable = screen.is_object() && screen.contains("usable")
                                ? rectFrom(screen["usable"])
                                : std::nullopt;
        if (!frame || !usable) {
            return std::unexpected("a screen without its frame or usable area");
        }
        // The size is read before the new element goes in, so it is that element's index: of two
        // screens the first gets 0 and is primary, the second gets 1 and is not.
        monitors.push_back(
            {static_cast<std::uint32_t>(monitors.size()), *frame, *usable, monitors.empty()});
    }
    return monitors;
}

// The two layers of the result keep two outcomes apart: the outer error means the call or the
// reading of its reply failed, the inner none means KWin replied without a usable frame. A closed
// window's empty dictionary already ends the loop at "x".
std::expected<std::optional<Rect>, bus::BusError> windowFrame(bus::BusConnection& bus,
                                                              const std::string& id) {
    auto reply = bus.call({kwinService, "/KWin", "org.kde.KWin", "getWindowInfo"},
                          bus::BusConnection::defaultDeadline, id);
    if (!reply) {
        return std::unexpected(reply.error());
    }
    auto info = reply->read<bus::BusDictionary>();
    if (!info) {
        return std::unexpected(info.error());
    }
    const auto& fields = std::get<0>(*info);
    double values[4];
    const char* keys[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const auto field = fields.find(keys[i]);
        const auto number = field == fields.end() ? std::nullopt : field->second.number();
        if (!number) {
            // KWin answers an empty dictionary for a window it does not know.
            return std::nullopt;
        }
        values[i] = *number;
    }
    return Rect{values[0], values[1], values[2], values[3]};
}

}  // namespace orvane::kwin
