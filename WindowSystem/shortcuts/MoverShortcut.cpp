// MoverShortcut.cpp: decoding the request and encoding the response.
#include "WindowSystem/shortcuts/MoverShortcut.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "WindowSystem/DesktopBackEnd.h"
#include "WindowSystem/JsonText.h"

namespace orvane::MoverShortcut {
namespace {

using Json = nlohmann::json;

// One number serves both directions: parsedRequest() turns away any other, and response() writes
// it, so raising it changes both formats at once.
constexpr int version = 1;

// All four numbers must be there, or there is no rectangle at all. Extra keys have to pass,
// because a move's "window" object carries "app" beside its rectangle.
std::optional<Rect> rectOf(const Json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    double values[4];
    const char* keys[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        if (!json.contains(keys[i]) || !json[keys[i]].is_number()) {
            return std::nullopt;
        }
        values[i] = json[keys[i]].get<double>();
    }
    return Rect{values[0], values[1], values[2], values[3]};
}

}  // namespace

std::expected<std::vector<RequestedMove>, std::string> parsedRequest(std::string_view text) {
    const std::optional<Json> parsed = parsedJson(text);
    if (!parsed || !parsed->is_object()) {
        return std::unexpected("the request is not a JSON object");
    }
    const Json& json = *parsed;
    // The order of the checks matters: [] on a const Json needs a key that exists, and get() a
    // value of a fitting type. A version written as 1.0 is parsed as a float and refused.
    if (!json.contains("version") || !json["version"].is_number_integer() ||
        json["version"].get<std::int64_t>() != version) {
        return std::unexpected("the request is not of version 1");
    }
    if (!json.contains("moves") || !json["moves"].is_array()) {
        return std::unexpected("the request has no list of moves");
    }
    std::vector<RequestedMove> moves;
    for (const auto& move : json["moves"]) {
        if (!move.is_object() || !move.contains("window") || !move.contains("frame")) {
            return std::unexpected("a move lacks its window or frame");
        }
        const Json& window = move["window"];
        const auto current = rectOf(window);
        const auto target = rectOf(move["frame"]);
        if (!current || !target || !window.contains("app") || !window["app"].is_string()) {
            return std::unexpected("a move's window or frame is incomplete");
        }
        moves.push_back({window["app"].get<std::string>(), *current, *target});
    }
    return moves;
}

std::string response(const std::vector<FoundWindow>& found) {
    // Starts as an array because a default Json is null: with no moves the response then holds []
    // and not null.
    Json list = Json::array();
    for (const FoundWindow f : found) {
        list.push_back(static_cast<int>(f));
    }
    return Json{{"version", version}, {"found", std::move(list)}}.dump();
}

std::expected<MoveWindows, std::string> readiedMoveStep() {
    auto backEnd = chooseMoveStep();
    if (!backEnd) {
        return std::unexpected(backEnd.error());
    }
    // readyMoveStep may be empty, and calling an empty function would throw; the plain moveWindows
    // then serves as the step.
    if (backEnd->readyMoveStep) {
        return backEnd->readyMoveStep();
    }
    return std::move(backEnd->moveWindows);
}

std::expected<std::string, std::string> run(std::string_view request,
                                            const std::expected<MoveWindows, std::string>& step) {
    // The whole request is parsed before the step is called, so one bad move means that no window
    // is moved. It also comes before the look at `step`: a malformed request is reported as such
    // even when no back end could be chosen.
    auto moves = parsedRequest(request);
    if (!moves) {
        return std::unexpected(moves.error());
    }
    if (!step) {
        return std::unexpected(step.error());
    }
    auto found = (*step)(*moves);
    if (!found) {
        return std::unexpected(found.error());
    }
    return response(*found);
}

}  // namespace orvane::MoverShortcut
