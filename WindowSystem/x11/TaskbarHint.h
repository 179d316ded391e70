// TaskbarHint.h: keeping an auxiliary window of ours out of taskbars and pagers.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace orvane::x11 {

// Adds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER to the _NET_WM_STATE of a window
// that is not mapped yet (EWMH: "a Client wishing to change the state of a window MUST send a
// _NET_WM_STATE client message" once mapped; before mapping it sets the property itself).
// Panels and overlays are tool windows, which some taskbars list; these two states keep them
// out. Atoms already in the property stay. Does nothing on a null connection or window.
void hideFromTaskbar(xcb_connection_t* connection, std::uint32_t window);

}  // namespace orvane::x11
