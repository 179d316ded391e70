// KWinReport.cpp: the scripts' JSON and getWindowInfo's dictionary, read into model values.
#include "WindowSystem/kwin/KWinReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "WindowSystem/kwin/KWinScript.h"

namespace orvane::kwin {

using Json = nlohmann::json;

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

std::expected<std::optional<KWinWindow>, std::string> windowFrom(const Json& json) {
    if (json.is_null()) {
        return std::nullopt;
    }
    if (!json.is_object()) {
        return std::unexpected("a window that is not an object");
    }
    const auto id = json.find("id");
    const auto pid = json.find("pid");
    const auto app = json.find("app");
    const auto normal = json.find("normal");
    const auto frame = json.contains("frame") ? rectFrom(json["frame"]) : std::nullopt;
    if (id == json.end() || !id->is_string() || pid == json.end() || !pid->is_number_integer() ||
        app == json.end() || !app->is_string() || normal == json.end() ||
        !normal->is_boolean() || !frame) {
        return std::unexpected("a window without its id, pid, app, frame or kind");
    }
    return KWinWindow{id->get<std::string>(), pid->get<std::int32_t>(), app->get<std::string>(),
                      *frame, normal->get<bool>()};
}

std::expected<std::vector<Display>, std::string> screensFrom(const Json& json) {
    if (!json.is_array()) {
        return std::unexpected("screens that are not a list");
    }
    std::vector<Display> displays;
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
        // KWin keeps a usable area inside its screen; should one stray, planning stays on the
        // screen all the same.
        const double left = std::max(frame->minX(), usable->minX());
        const double top = std::max(frame->minY(), usable->minY());
        const double right = std::min(frame->maxX(), usable->maxX());
        const double bottom = std::min(frame->maxY(), usable->maxY());
        const Rect inside = right > left && bottom > top
                                ? Rect{left, top, right - left, bottom - top}
                                : *frame;
        displays.push_back({static_cast<std::uint32_t>(displays.size()), *frame, inside});
    }
    return displays;
}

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
