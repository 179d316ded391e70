// ApplicationName.h: the name of the application a client window belongs to, as Orvane reports it.
#pragma once

#include <xcb/xcb.h>

#include <string>

#include "WindowSystem/x11/XConnection.h"

namespace orvane::x11 {

// The application's name from a WM_CLASS reply: the class part (ICCCM 4.1.2.5, "the general
// class of applications", the second of its two null-terminated strings: "XTerm" for xterm,
// "XClock" for xclock), else the instance part, else empty. WM_CLASS is a STRING, that is
// ISO Latin-1; the name is returned as UTF-8, so it is always valid text. Empty for a null reply
// or a property that is absent or not 8-bit.
[[nodiscard]] std::string applicationName(const xcb_get_property_reply_t* wmClass);

// Sends the WM_CLASS request for `window`; collect the reply with XConnection::propertyReply()
// and read it with applicationName(), so that many windows are read in one round trip.
[[nodiscard]] xcb_get_property_cookie_t requestApplicationName(const XConnection& connection,
                                                               xcb_window_t window);

// The application name of one window, read at once; empty when the window has no WM_CLASS or no
// longer exists.
[[nodiscard]] std::string applicationName(const XConnection& connection, xcb_window_t window);

}  // namespace orvane::x11
