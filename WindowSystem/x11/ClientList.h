// ClientList.h: the windows an EWMH window manager says it manages, as its root window lists them.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "WindowSystem/x11/XConnection.h"

namespace orvane::x11 {

// The order clientList() returns the managed windows in.
enum class ClientOrder {
    // _NET_CLIENT_LIST: "initial mapping order, starting with the oldest window".
    mapping,
    // _NET_CLIENT_LIST_STACKING ("bottom-to-top stacking order") reversed, so the frontmost
    // window comes first; _NET_CLIENT_LIST in mapping order when the window manager keeps no
    // stacking list.
    frontToBack,
};

// The window manager's client windows in `order`, read from the root window's WINDOW-typed
// list. None when the list it falls back on is absent too (no EWMH window manager) or the
// connection has failed; an empty list when the window manager manages no window.
[[nodiscard]] std::optional<std::vector<xcb_window_t>> clientList(XConnection& connection,
                                                                  ClientOrder order);

// The same choice made from the two lists as read (none: absent or not WINDOW-typed), for a
// reader that keeps them: the stacking list reversed for frontToBack when there is one, else
// the client list.
[[nodiscard]] std::optional<std::vector<xcb_window_t>> clientList(
    ClientOrder order, const std::optional<std::vector<xcb_window_t>>& stacking,
    const std::optional<std::vector<xcb_window_t>>& mapped);

}  // namespace orvane::x11
