// X11MoveStep.cpp: matching windows by application and frame, and moving them, over xcb.
#include "WindowSystem/x11/X11MoveStep.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <string_view>

#include "WindowSystem/x11/ApplicationName.h"
#include "WindowSystem/x11/ClientList.h"
#include "WindowSystem/x11/WindowFrame.h"
#include "WindowSystem/x11/XConnection.h"

namespace orvane::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// How long the window manager may take to answer a move before the shortcut stops waiting, and
// how long after its last answer the shortcut waits for more (a window that settles on a size
// of its own, such as a terminal's character grid, never reaches the target exactly).
constexpr std::chrono::milliseconds firstAnswer{1000};
constexpr std::chrono::milliseconds quietAfterAnswer{50};

// The frontmost client of application `app` whose frame is exactly `frame`; XCB_WINDOW_NONE
// when there is none. Every client's frame and name are asked for before any reply is read.
xcb_window_t findWindow(XConnection& connection, const std::string& app, const Rect& frame) {
    const auto clients =
        clientList(connection, ClientOrder::frontToBack).value_or(std::vector<xcb_window_t>{});
    std::vector<FrameRequest> frames;
    std::vector<xcb_get_property_cookie_t> names;
    for (const auto window : clients) {
        frames.push_back(FrameRequest::send(connection, window));
        names.push_back(requestApplicationName(connection, window));
    }
    xcb_window_t match = XCB_WINDOW_NONE;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const auto parts = frames[i].collect(connection);
        const auto name = applicationName(connection.propertyReply(names[i]).get());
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
std::vector<xcb_atom_t> fillingStatesOf(XConnection& connection, xcb_window_t window) {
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
bool leaveFillingStates(XConnection& connection, xcb_window_t window) {
    std::vector<xcb_atom_t> held = fillingStatesOf(connection, window);
    if (held.empty()) {
        return true;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    Reply<xcb_generic_error_t> selectError(xcb_request_check(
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
bool moveAndSettle(XConnection& connection, xcb_window_t window, const Rect& target) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    Reply<xcb_generic_error_t> selectError(xcb_request_check(
        connection.get(),
        xcb_change_window_attributes_checked(connection.get(), window, XCB_CW_EVENT_MASK, &mask)));
    if (selectError) {
        return false;
    }
    if (auto moved = moveToFrame(connection, window, target); !moved) {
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
        if (readFrame(connection, window) == target) {
            break;
        }
        until = Clock::now() + quietAfterAnswer;
    }
    return true;
}

}  // namespace

std::expected<std::vector<bool>, std::string> moveWindows(const std::vector<WindowMove>& moves) {
    auto connection = XConnection::open();
    if (!connection) {
        return std::unexpected(connection.error().description);
    }
    std::vector<bool> found;
    for (const auto& move : moves) {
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
    return found;
}

}  // namespace orvane::x11
