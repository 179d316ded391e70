// WithdrawalWatch.h: waiting until one of this process's top-level windows is out of sight.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <expected>

#include "WindowSystem/x11/XConnection.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// Follows a top-level window, on a connection of its own, while its owner hides it: the window is
// out of sight once the X server has unmapped it and, where a window manager framed it, its frame
// too (the window manager unmaps or destroys the frame when it sees the window withdrawn). Open
// the watch before hiding the window, so that no event is missed.
//
//   auto watch = WithdrawalWatch::open(window);
//   hide(window);  // on the owner's connection, flushed
//   if (watch) { watch->wait(std::chrono::steady_clock::now() + std::chrono::seconds(1)); }
class WithdrawalWatch {
public:
    // Selects the window's and its frame's structure events. A SystemError when the display
    // cannot be reached or the window does not exist.
    [[nodiscard]] static std::expected<WithdrawalWatch, SystemError> open(xcb_window_t window);

    // Whether the window and its frame are out of sight, waiting for it until `deadline` on the
    // steady clock; false once the deadline has passed first or the connection has failed.
    bool wait(std::chrono::steady_clock::time_point deadline);

private:
    WithdrawalWatch(XConnection connection, xcb_window_t window, xcb_window_t frame, bool shown,
                    bool frameShown);

    XConnection m_connection;
    xcb_window_t m_window;
    // The window's ancestor that is a child of the root (the window itself when unframed).
    xcb_window_t m_frame;
    bool m_shown;
    bool m_frameShown;
};

}  // namespace orvane::x11
