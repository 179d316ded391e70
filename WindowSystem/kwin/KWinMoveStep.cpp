// KWinMoveStep.cpp: the move script loaded for one request, its reports taken on an object of
// the stand-in's own connection, and the wait for each window to settle.
#include "WindowSystem/kwin/KWinMoveStep.h"
#include "WindowSystem/DesktopBackEnd.h"

#include <xcb/xcb_icccm.h>
#include <algorithm>

#include <nlohmann/json.hpp>
#include <optional>

#include "WindowSystem/JsonText.h"
#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/kwin/KWinReport.h"
#include "WindowSystem/kwin/KWinScript.h"
#include "WindowSystem/kwin/KWinScripts.h"
#include "WindowSystem/x11/XConnection.h"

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
    // The X id of an Xwayland window; 0 for a Wayland client.
    std::uint32_t x11 = 0;
    std::optional<Rect> frame;
    // When the step stops waiting for this window.
    Clock::time_point until = Clock::time_point::max();
};

// Whether the X window `id` on $DISPLAY (Xwayland) asks to be sized in steps of more than one
// pixel (WM_NORMAL_HINTS' resize increments); false when it cannot be read.
bool sizesInSteps(std::uint32_t id) {
    auto connection = x11::XConnection::open();
    if (!connection) {
        return false;
    }
    xcb_size_hints_t hints{};
    if (!xcb_icccm_get_wm_normal_hints_reply(connection->get(),
                                             xcb_icccm_get_wm_normal_hints(connection->get(), id),
                                             &hints, nullptr)) {
        return false;
    }
    return (hints.flags & XCB_ICCCM_SIZE_HINT_P_RESIZE_INC) != 0 &&
           (hints.width_inc > 1 || hints.height_inc > 1);
}

Json rectJson(const Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

}  // namespace

std::expected<std::vector<bool>, std::string> moveWindows(const std::vector<RequestedMove>& moves,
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
            move.x11 = json->contains("x11") && (*json)["x11"].is_number_unsigned()
                           ? (*json)["x11"].get<std::uint32_t>()
                           : 0;
            move.frame = frame;
            const Rect& before = moves[(*json)["index"].get<std::size_t>()].window;
            // A Wayland client takes its size once it has acknowledged the configure that asks
            // for it. KWin sets an Xwayland window's frame itself, at once, and a client that
            // sizes itself in steps (a terminal's cells) then asks for the size it prefers.
            const bool resized = frame->width != before.width || frame->height != before.height;
            const bool answers = move.x11 ? resized && sizesInSteps(move.x11) : *frame != target;
            move.until = answers ? Clock::now() + firstAnswer : Clock::now();
        } else if (method == "Frame" && frame) {
            move.frame = frame;
            if (move.reported) {
                move.until =
                    !move.x11 && *frame == target ? Clock::now() : Clock::now() + quietAfterAnswer;
            }
        }
    };
    std::vector<bus::BusMethod> methods;
    for (const char* method : {"Found", "Missing", "Frame", "Closed", "Failed"}) {
        methods.push_back(
            {method, "s", "",
             [&, name = std::string(method)](bus::BusMessage& call,
                                             bus::BusMessage&) -> std::expected<void, BusError> {
                 if (call.sender() != *kwin) {
                     return std::unexpected(BusError{"org.freedesktop.DBus.Error.AccessDenied",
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
        list.push_back({{"app", move.app},
                        {"window", rectJson(move.window)},
                        {"frame", rectJson(move.frame)}});
    }
    const Json config{
        {"service", bus->uniqueName()}, {"path", path}, {"interface", interface}, {"moves", list}};
    auto script =
        KWinScript::start(*bus, "orvane-move-" + bus->uniqueName(),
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

DesktopBackEnd moveStep() {
    return {
        "kwin",
        "xcb",
        [](const Environment& environment) {
            const auto wayland = environment("WAYLAND_DISPLAY");
            if (!wayland || wayland->empty()) {
                return false;
            }
            const auto desktop = environment("XDG_CURRENT_DESKTOP");
            if (desktop && desktop->find("KDE") != std::string::npos) {
                return true;
            }
            auto bus = bus::BusConnection::session();
            return bus && bus->nameOwner(kwinService).has_value();
        },
        {},
        [](const std::vector<RequestedMove>& moves) { return foundWindows(moveWindows(moves)); },
        {},
    };
}

}  // namespace orvane::kwin
