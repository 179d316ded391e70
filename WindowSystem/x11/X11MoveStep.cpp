// X11MoveStep.cpp: matching windows by application and frame, and moving them, over xcb.
#include "WindowSystem/x11/X11MoveStep.h"
#include "WindowSystem/DesktopBackEnd.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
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

// The states in which a window manager holds a window's frame to the screen and ignores moves.
constexpr std::string_view fillingStates[] = {
    "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"};

// Every atom the step uses, interned together once: later lookups hit the connection's cache.
void internEveryAtom(XConnection& connection) {
    connection.internAtoms({"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_FRAME_EXTENTS",
                            "_GTK_FRAME_EXTENTS", "_NET_WM_STATE", fillingStates[0],
                            fillingStates[1], fillingStates[2], "_NET_SUPPORTING_WM_CHECK",
                            "_NET_SUPPORTED", "_NET_MOVERESIZE_WINDOW"});
}

// Which of the filling states a _NET_WM_STATE reply holds.
std::vector<xcb_atom_t> fillingStatesIn(XConnection& connection,
                                        const xcb_get_property_reply_t* states) {
    std::vector<xcb_atom_t> held;
    for (const xcb_atom_t state : XConnection::values32(states)) {
        for (const std::string_view name : fillingStates) {
            if (state == connection.atom(name)) {
                held.push_back(state);
            }
        }
    }
    return held;
}

std::vector<xcb_atom_t> fillingStatesOf(XConnection& connection, xcb_window_t window) {
    return fillingStatesIn(connection,
                           connection
                               .propertyReply(connection.requestProperty(
                                   window, connection.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64))
                               .get());
}

// The window a move is for, as read before it moves: its frame's parts and the filling states
// it is in.
struct Found {
    xcb_window_t window = XCB_WINDOW_NONE;
    FrameParts parts;
    std::vector<xcb_atom_t> heldStates;
};

// The frontmost client of application `app` whose frame is exactly `frame`; none when there is
// none. Every client's frame, name and states are asked for before any reply is read.
std::optional<Found> findWindow(XConnection& connection, const std::string& app,
                                const Rect& frame) {
    const auto clients =
        clientList(connection, ClientOrder::frontToBack).value_or(std::vector<xcb_window_t>{});
    struct Pending {
        FrameRequest frame;
        xcb_get_property_cookie_t name;
        xcb_get_property_cookie_t states;
    };
    std::vector<Pending> pending;
    const xcb_atom_t stateAtom = connection.atom("_NET_WM_STATE");
    for (const auto window : clients) {
        pending.push_back({FrameRequest::send(connection, window),
                           requestApplicationName(connection, window),
                           connection.requestProperty(window, stateAtom, XCB_ATOM_ATOM, 64)});
    }
    std::optional<Found> match;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const auto parts = pending[i].frame.collect(connection);
        const auto name = applicationName(connection.propertyReply(pending[i].name).get());
        const auto states = connection.propertyReply(pending[i].states);
        if (!match && parts && parts->frame() == frame && name == app) {
            match = Found{clients[i], *parts, fillingStatesIn(connection, states.get())};
        }
    }
    return match;
}

// Takes `window` out of `held`, its maximized and fullscreen states, so that the move that
// follows is carried out, and waits until the window manager has done so: its _NET_WM_STATE
// lacks them and no more answers (the restored size, the decorations back) come. Whether the
// window still exists.
bool leaveFillingStates(XConnection& connection, xcb_window_t window,
                        const std::vector<xcb_atom_t>& held) {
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

// Moves `window`, whose frame is made of `parts`, so that its frame becomes `target` and waits
// until the window manager has carried that out, so that whoever reads the window next sees
// where it ended up. The selection of its events and the move go out together, unchecked: a
// window that has gone meanwhile shows as an error event. Whether the window still existed to
// be moved.
bool moveAndSettle(XConnection& connection, xcb_window_t window, const FrameParts& parts,
                   const Rect& target, bool moveResize) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.get(), window, XCB_CW_EVENT_MASK, &mask);
    if (auto sent = sendMoveToFrame(connection, window, parts, target, moveResize, false); !sent) {
        std::cerr << "shortcuts: " << sent.error().description << "\n";
        return true;  // found, but no frame of that size can be asked for
    }
    connection.flush();
    // The window manager answers with a ConfigureNotify (a real one when the size changes, a
    // synthetic one for a move alone); once the frame is the target, or no more answers come,
    // the move is over. A synthetic one tells where the window now is in root coordinates, so
    // the frame need not be read when it is already the target.
    auto until = Clock::now() + firstAnswer;
    while (auto event = connection.nextEvent(until)) {
        const bool sent = (event->response_type & 0x80) != 0;
        const auto type = event->response_type & 0x7F;
        if (type == 0) {
            const SystemError error =
                refused(window, *reinterpret_cast<const xcb_generic_error_t*>(event.get()));
            std::cerr << "shortcuts: " << error.description << "\n";
            return error.code != ENOENT;
        }
        if (type == XCB_DESTROY_NOTIFY) {
            return false;
        }
        if (type != XCB_CONFIGURE_NOTIFY) {
            continue;
        }
        const auto& configured =
            *reinterpret_cast<const xcb_configure_notify_event_t*>(event.get());
        if (sent && configured.window == window && parts.frameAt(configured) == target) {
            break;
        }
        if (readFrame(connection, window) == target) {
            break;
        }
        until = Clock::now() + quietAfterAnswer;
    }
    return true;
}

// The connection to the display named by DISPLAY with every atom the step uses interned.
std::expected<XConnection, std::string> connected() {
    auto connection = XConnection::open();
    if (!connection) {
        return std::unexpected(connection.error().description);
    }
    internEveryAtom(*connection);
    return std::move(*connection);
}

// The moves over `connection`. What the window manager supports is asked here, with the moves,
// since another window manager may have taken over since the connection was made.
std::vector<bool> moveWindowsOver(XConnection& connection,
                                  const std::vector<RequestedMove>& moves) {
    // Asked for now, read after the first move's window has been found: one round trip less.
    auto support = MoveResizeSupport::send(connection);
    std::optional<bool> moveResize;
    std::vector<bool> found;
    for (const auto& move : moves) {
        auto window = findWindow(connection, move.app, move.window);
        if (!moveResize) {
            moveResize = support.collect(connection);
        }
        if (!window) {
            found.push_back(false);
            continue;
        }
        if (move.frame == move.window) {
            found.push_back(true);
            continue;
        }
        if (!window->heldStates.empty()) {
            // Leaving them changes the frame, and often the decorations: read again.
            const auto parts =
                leaveFillingStates(connection, window->window, window->heldStates)
                    ? FrameRequest::send(connection, window->window).collect(connection)
                    : std::nullopt;
            if (!parts) {
                found.push_back(false);
                continue;
            }
            window->parts = *parts;
        }
        found.push_back(
            moveAndSettle(connection, window->window, window->parts, move.frame, *moveResize));
    }
    return found;
}

}  // namespace

std::expected<std::vector<bool>, std::string> moveWindows(const std::vector<RequestedMove>& moves) {
    auto connection = connected();
    if (!connection) {
        return std::unexpected(connection.error());
    }
    return moveWindowsOver(*connection, moves);
}

DesktopBackEnd moveStep() {
    return {
        "x11",
        "xcb",
        [](const Environment& environment) {
            const auto display = environment("DISPLAY");
            return display && !display->empty();
        },
        {},
        [](const std::vector<RequestedMove>& moves) { return foundWindows(moveWindows(moves)); },
        []() -> MoveWindows {
            // The connection made and the atoms interned now; a connection that failed, or that
            // the server has closed meanwhile, is made again with the request.
            auto ready = connected();
            if (!ready) {
                return [](const std::vector<RequestedMove>& moves) {
                    return foundWindows(moveWindows(moves));
                };
            }
            auto connection = std::make_shared<XConnection>(std::move(*ready));
            return [connection](const std::vector<RequestedMove>& moves) {
                if (connection->hasError()) {
                    return foundWindows(moveWindows(moves));
                }
                return foundWindows(moveWindowsOver(*connection, moves));
            };
        },
    };
}

}  // namespace orvane::x11
