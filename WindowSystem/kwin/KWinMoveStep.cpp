// KWinMoveStep.cpp: the move script loaded for one request, its reports taken on an object of
// the stand-in's own connection, and the wait for each window to settle.
#include "WindowSystem/kwin/KWinMoveStep.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <optional>

#include "WindowSystem/JsonText.h"
#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/kwin/KWinReport.h"
#include "WindowSystem/kwin/KWinScript.h"
#include "WindowSystem/kwin/KWinScripts.h"

namespace orvane::kwin {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using bus::BusError;

// How long after a Wayland client's answer that is not the target the step waits for more.
constexpr std::chrono::milliseconds quietAfterAnswer{50};
// How long KWin may take to find the windows at all.
constexpr std::chrono::milliseconds scriptDeadline{5000};

// What the script has said about one move so far.
struct Progress {
    bool reported = false;
    bool found = false;
    bool closed = false;
    bool x11 = false;
    std::optional<Rect> frame;
    // When the step stops waiting for this window.
    Clock::time_point until = Clock::time_point::max();
};

Json rectJson(const Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

}  // namespace

std::expected<std::vector<bool>, std::string> moveWindows(const std::vector<WindowMove>& moves,
                                                          std::chrono::milliseconds firstAnswer) {
    if (moves.empty()) {
        return std::vector<bool>{};
    }
    auto bus = bus::BusConnection::session();
    if (!bus) {
        return std::unexpected(bus.error().message);
    }
    auto kwin = bus->nameOwner(kwinService);
    if (!kwin) {
        return std::unexpected("KWin is not on the session bus: " + kwin.error().message);
    }
    std::vector<Progress> progress(moves.size());
    std::optional<std::string> failure;

    const auto handle = [&](const std::string& method, const std::string& text) {
        if (method == "Failed") {
            failure = text;
            return;
        }
        const std::optional<Json> json = parsedJson(text);
        if (!json || !json->is_object() || !json->contains("index") ||
            !(*json)["index"].is_number_unsigned() ||
            (*json)["index"].get<std::size_t>() >= progress.size()) {
            failure = "the KWin move script sent a report without its move";
            return;
        }
        Progress& move = progress[(*json)["index"].get<std::size_t>()];
        const Rect& target = moves[(*json)["index"].get<std::size_t>()].frame;
        const auto frame = json->contains("frame") ? rectFrom((*json)["frame"]) : std::nullopt;
        if (method == "Missing") {
            move.reported = true;
            move.until = Clock::now();
        } else if (method == "Closed") {
            move.closed = true;
            move.until = Clock::now();
        } else if (method == "Found" && frame) {
            move.reported = true;
            move.found = true;
            move.x11 = json->contains("x11") && (*json)["x11"].is_boolean() && (*json)["x11"].get<bool>();
            move.frame = frame;
            // KWin sets an Xwayland window's frame itself, at once; a Wayland client takes
            // its size when it has acknowledged the configure that asks for it.
            move.until = move.x11 || *frame == target ? Clock::now() : Clock::now() + firstAnswer;
        } else if (method == "Frame" && frame) {
            move.frame = frame;
            if (move.reported && !move.x11) {
                move.until = *frame == target ? Clock::now() : Clock::now() + quietAfterAnswer;
            }
        }
    };
    std::vector<bus::BusMethod> methods;
    for (const char* method : {"Found", "Missing", "Frame", "Closed", "Failed"}) {
        methods.push_back({method, "s", "",
                           [&, name = std::string(method)](
                               bus::BusMessage& call, bus::BusMessage&) -> std::expected<void, BusError> {
                               if (call.sender() != *kwin) {
                                   return std::unexpected(
                                       BusError{"org.freedesktop.DBus.Error.AccessDenied",
                                                "only KWin reports moves"});
                               }
                               auto text = call.read<std::string>();
                               if (!text) {
                                   return std::unexpected(text.error());
                               }
                               handle(name, std::get<0>(*text));
                               return {};
                           }});
    }
    const char* path = "/org/orvane/KWinMove";
    const char* interface = "org.orvane.KWinMove";
    auto object = bus->exportObject({path, interface, std::move(methods), {}});
    if (!object) {
        return std::unexpected(object.error().message);
    }

    Json list = Json::array();
    for (const auto& move : moves) {
        list.push_back({{"app", move.app}, {"window", rectJson(move.window)}, {"frame", rectJson(move.frame)}});
    }
    const Json config{{"service", bus->uniqueName()}, {"path", path}, {"interface", interface}, {"moves", list}};
    auto script = KWinScript::start(*bus, "orvane-move-" + bus->uniqueName(),
                                    "var orvane = " + config.dump(-1, ' ', true) + ";", scripts::move);
    if (!script) {
        return std::unexpected(script.error().message);
    }

    // Each move is waited for until its own time; a move KWin has not reported on yet, until
    // the script's deadline.
    const auto scriptUntil = Clock::now() + scriptDeadline;
    while (!failure) {
        if (auto processed = bus->process(); !processed) {
            return std::unexpected(processed.error().message);
        }
        const auto now = Clock::now();
        auto next = Clock::time_point::max();
        for (const auto& move : progress) {
            if (!move.reported) {
                next = std::min(next, scriptUntil);
            } else if (!move.closed && move.until > now) {
                next = std::min(next, move.until);
            }
        }
        if (next == Clock::time_point::max()) {
            break;
        }
        if (next <= now) {
            return std::unexpected("KWin's move script did not report every window in time");
        }
        if (auto waited = bus->wait(next - now); !waited) {
            return std::unexpected(waited.error().message);
        }
    }
    if (failure) {
        return std::unexpected("KWin's move script failed: " + *failure);
    }
    std::vector<bool> found;
    for (const auto& move : progress) {
        found.push_back(move.found && !move.closed);
    }
    return found;
}

}  // namespace orvane::kwin
