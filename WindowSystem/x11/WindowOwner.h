// WindowOwner.h: which process, or at least which X client, owns a window that does not say.
#pragma once

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

#include "WindowSystem/x11/XConnection.h"

namespace orvane::x11 {

// For a window without _NET_WM_PID (a raw Xlib client, a program over `ssh -X`): the process the
// X server knows as its owner, through the X-Resource extension's client ids, which it knows
// for local clients only; else a stand-in that names the window's X client, so that its windows
// still count as one application's. The stand-in is negative: never a real process id. Sent and
// collected apart, so that the questions for many windows travel together:
//
//   auto owner = WindowOwner::ask(connection, window);
//   ... other requests ...
//   const std::int32_t process = owner.collect(connection);
class WindowOwner {
public:
    [[nodiscard]] static WindowOwner ask(XConnection& connection, xcb_window_t window);
    [[nodiscard]] std::int32_t collect(XConnection& connection);
    // Drops the answer unread, for a window that named its process after all.
    void discard(XConnection& connection);

    // The stand-in for the client whose resource `window` is, by the server's resource mask.
    [[nodiscard]] static std::int32_t standIn(xcb_window_t window, std::uint32_t resourceMask);

private:
    xcb_window_t m_window = XCB_WINDOW_NONE;
    std::optional<xcb_res_query_client_ids_cookie_t> m_cookie;
};

}  // namespace orvane::x11
