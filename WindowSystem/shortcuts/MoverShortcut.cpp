// MoverShortcut.cpp: decoding the request, matching windows by application and frame on X11.
#include "WindowSystem/shortcuts/MoverShortcut.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "WindowSystem/JsonText.h"
#include "WindowSystem/x11/ApplicationName.h"
#include "WindowSystem/x11/ClientList.h"
#include "WindowSystem/x11/WindowFrame.h"
#include "WindowSystem/x11/XConnection.h"

namespace orvane::MoverShortcut {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int version = 1;

// How long the window manager may take to answer a move before the shortcut stops waiting, and
// how long after its last answer the shortcut waits for more (a window that settles on a size
// of its own, such as a terminal's character grid, never reaches the target exactly).
constexpr std::chrono::milliseconds firstAnswer{1000};
constexpr std::chrono::milliseconds quietAfterAnswer{50};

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

std::expected<std::vector<Move>, std::string> parsedRequest(std::string_view text) {
    const std::optional<Json> parsed = parsedJson(text);
    if (!parsed || !parsed->is_object()) {
        return std::unexpected("the request is not a JSON object");
    }
    const Json& json = *parsed;
    if (!json.contains("version") || !json["version"].is_number_integer() ||
        json["version"].get<std::int64_t>() != version) {
        return std::unexpected("the request is not of version 1");
    }
    if (!json.contains("moves") || !json["moves"].is_array()) {
        return std::unexpected("the request has no list of moves");
    }
    std::vector<Move> moves;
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

std::string response(const std::vector<bool>& found) {
    Json list = Json::array();
    for (bool f : found) {
        list.push_back(f ? 1 : 0);
    }
    return Json{{"version", version}, {"found", std::move(list)}}.dump();
}

namespace {

// The frontmost client of application `app` whose frame is exactly `frame`; XCB_WINDOW_NONE
// when there is none. Every client's frame and name are asked for before any reply is read.
xcb_window_t findWindow(x11::XConnection& connection, const std::string& app, const Rect& frame) {
    const auto clients = x11::clientList(connection, x11::ClientOrder::frontToBack)
                             .value_or(std::vector<xcb_window_t>{});
    std::vector<x11::FrameRequest> frames;
    std::vector<xcb_get_property_cookie_t> names;
    for (const auto window : clients) {
        frames.push_back(x11::FrameRequest::send(connection, window));
        names.push_back(x11::requestApplicationName(connection, window));
    }
    xcb_window_t match = XCB_WINDOW_NONE;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const auto parts = frames[i].collect(connection);
        const auto name = x11::applicationName(connection.propertyReply(names[i]).get());
        if (match == XCB_WINDOW_NONE && parts && parts->frame() == frame && name == app) {
            match = clients[i];
        }
    }
    return match;
}

// The states in which a window manager holds a window's frame to the screen and ignores moves.
constexpr std::string_view fillingStates[] = {
    "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"};

// Which of those states `window` is in.
std::vector<xcb_atom_t> fillingStatesOf(x11::XConnection& connection, xcb_window_t window) {
    std::vector<xcb_atom_t> held;
    for (const xcb_atom_t state : connection.atoms(window, connection.atom("_NET_WM_STATE"))) {
        for (const std::string_view name : fillingStates) {
            if (state == connection.atom(name)) {
                held.push_back(state);
            }
        }
    }
    return held;
}

// Takes `window` out of the maximized and fullscreen states, so that the move that follows is
// carried out, and waits until the window manager has done so: its _NET_WM_STATE lacks them
// and no more answers (the restored size, the decorations back) come. Does nothing when the
// window is in none of them. Whether the window still exists.
bool leaveFillingStates(x11::XConnection& connection, xcb_window_t window) {
    std::vector<xcb_atom_t> held = fillingStatesOf(connection, window);
    if (held.empty()) {
        return true;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    x11::Reply<xcb_generic_error_t> selectError(xcb_request_check(
        connection.get(),
        xcb_change_window_attributes_checked(connection.get(), window, XCB_CW_EVENT_MASK, &mask)));
    if (selectError) {
        return false;
    }
    const xcb_atom_t stateAtom = connection.atom("_NET_WM_STATE");
    // One request removes up to two states (EWMH: action 0 is remove, source 2 a pager).
    for (std::size_t i = 0; i < held.size(); i += 2) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = stateAtom;
        event.data.data32[0] = 0;
        event.data.data32[1] = held[i];
        event.data.data32[2] = i + 1 < held.size() ? held[i + 1] : xcb_atom_t{XCB_ATOM_NONE};
        event.data.data32[3] = 2;
        xcb_send_event(connection.get(), 0, connection.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }
    connection.flush();
    auto until = Clock::now() + firstAnswer;
    bool left = false;
    while (auto event = connection.nextEvent(until)) {
        const auto type = event->response_type & 0x7F;
        if (type == XCB_DESTROY_NOTIFY) {
            return false;
        }
        if (!left && type == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->atom == stateAtom) {
            left = fillingStatesOf(connection, window).empty();
        }
        // Once the states are gone, whatever else the window manager does about it follows
        // closely; the first quiet moment ends the wait.
        if (left) {
            until = Clock::now() + quietAfterAnswer;
        }
    }
    return true;
}

// Moves `window` so that its frame becomes `target` and waits until the window manager has
// carried that out, so that whoever reads the window next sees where it ended up. Whether the
// window still existed to be moved.
bool moveAndSettle(x11::XConnection& connection, xcb_window_t window, const Rect& target) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    x11::Reply<xcb_generic_error_t> selectError(xcb_request_check(
        connection.get(),
        xcb_change_window_attributes_checked(connection.get(), window, XCB_CW_EVENT_MASK, &mask)));
    if (selectError) {
        return false;
    }
    if (auto moved = x11::moveToFrame(connection, window, target); !moved) {
        std::cerr << "shortcuts: " << moved.error().description << "\n";
        return moved.error().code != ENOENT;
    }
    // The window manager answers with a ConfigureNotify (a real one when the size changes, a
    // synthetic one for a move alone); once the frame is the target, or no more answers come,
    // the move is over.
    auto until = Clock::now() + firstAnswer;
    while (auto event = connection.nextEvent(until)) {
        const auto type = event->response_type & 0x7F;
        if (type == XCB_DESTROY_NOTIFY) {
            return false;
        }
        if (type != XCB_CONFIGURE_NOTIFY) {
            continue;
        }
        if (x11::readFrame(connection, window) == target) {
            break;
        }
        until = Clock::now() + quietAfterAnswer;
    }
    return true;
}

}  // namespace

std::expected<std::string, std::string> run(std::string_view request) {
    auto moves = parsedRequest(request);
    if (!moves) {
        return std::unexpected(moves.error());
    }
    auto connection = x11::XConnection::open();
    if (!connection) {
        return std::unexpected(connection.error().description);
    }
    std::vector<bool> found;
    for (const auto& move : *moves) {
        const xcb_window_t window = findWindow(*connection, move.app, move.window);
        if (window == XCB_WINDOW_NONE) {
            found.push_back(false);
        } else if (move.frame == move.window) {
            found.push_back(true);
        } else {
            found.push_back(leaveFillingStates(*connection, window) &&
                            moveAndSettle(*connection, window, move.frame));
        }
    }
    return response(found);
}

}  // namespace orvane::MoverShortcut
