// Compositor.h: whether a compositing manager runs on an X screen.
#pragma once

#include <xcb/xcb.h>

namespace orvane::x11 {

// Whether a compositing manager owns the selection _NET_WM_CM_S<screen> (EWMH: "each
// compositing manager MUST acquire ownership of a selection named _NET_WM_CM_Sn"). Only then do
// a window's transparent pixels show what lies behind it. `screen` < 0 stands for the screen of
// $DISPLAY. False on a null or failed connection.
[[nodiscard]] bool hasCompositor(xcb_connection_t* connection, int screen = -1);

}  // namespace orvane::x11
