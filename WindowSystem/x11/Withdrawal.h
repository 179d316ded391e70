// Withdrawal.h: one of this process's top-level windows taken out of sight for a while, and the
// focus given back once it returns.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <expected>
#include <functional>

#include "WindowSystem/x11/XConnection.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// Follows a top-level window, on a connection of its own, while its owner hides it and later
// shows it again. The window is out of sight once the X server has unmapped it and, where a
// window manager framed it, its frame too (the window manager unmaps or destroys the frame when
// it sees the window withdrawn). A window shown again is mapped and focused by the window manager
// like a new one: the window that was active before, this one or another, is made active again,
// as a taskbar does. Begin before hiding the window, so that no event is missed.
//
//   auto withdrawal = Withdrawal::begin(window);
//   hide(window);  // on the owner's connection, flushed
//   if (withdrawal) { withdrawal->waitUntilOutOfSight(steady_clock::now() + seconds(1)); }
//   ...
//   show(window);
//   if (withdrawal) { withdrawal->giveFocusBack(steady_clock::now() + seconds(1)); }
class Withdrawal {
public:
    // Selects the window's and its frame's structure events and reads the active window. A
    // SystemError when the display cannot be reached or the window does not exist.
    [[nodiscard]] static std::expected<Withdrawal, SystemError> begin(xcb_window_t window);

    // Whether the window and its frame are out of sight, waiting for it until `deadline` on the
    // steady clock; false once the deadline has passed first or the connection has failed.
    bool waitUntilOutOfSight(std::chrono::steady_clock::time_point deadline);

    // Once the window is mapped again (waited for until `deadline`), asks the window manager
    // (_NET_ACTIVE_WINDOW) to make the window that was active when the withdrawal began active
    // again; nothing when none was.
    void giveFocusBack(std::chrono::steady_clock::time_point deadline);

private:
    // Follows the maps and unmaps of the window and its frame until `condition` holds (true) or
    // the deadline passes or the connection fails (false).
    bool waitUntil(const std::function<bool()>& condition,
                   std::chrono::steady_clock::time_point deadline);

    Withdrawal(XConnection connection, xcb_window_t window, xcb_window_t frame, bool shown,
               bool frameShown, xcb_window_t active);

    XConnection m_connection;
    xcb_window_t m_window;
    // The window's ancestor that is a child of the root (the window itself when unframed).
    xcb_window_t m_frame;
    bool m_shown;
    bool m_frameShown;
    xcb_window_t m_active;
};

}  // namespace orvane::x11
