// X11DesktopChanges.h: a change of the active window or of the current virtual desktop.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "WindowSystem/X11/XConnection.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// Watches the root window's _NET_ACTIVE_WINDOW and _NET_CURRENT_DESKTOP on its own connection
// and tells when either holds another value than when the watch began: another window became
// active (another application, or a window manager's focus change), or the user switched to
// another desktop. A property that is set again to the same value is no change. Not
// thread-safe: one thread owns the watch.
//
//   auto changes = X11DesktopChanges::open();
//   // when changes->fileDescriptor() is readable:
//   if (changes->takeChange()) { ... }
class X11DesktopChanges {
public:
    // Connects to `displayName` ($DISPLAY when empty), selects property changes of the root
    // window and reads both properties' values now. A SystemError when there is no display.
    [[nodiscard]] static std::expected<X11DesktopChanges, SystemError> open(
        std::string_view displayName = {});

    // The connection's socket: readable when events have arrived.
    [[nodiscard]] int fileDescriptor() const { return m_connection.fileDescriptor(); }

    // Reads, without waiting, every event that has arrived; true when either property now holds
    // another value than at open(). False from then on when the server has closed the connection.
    [[nodiscard]] bool takeChange();

private:
    X11DesktopChanges(XConnection connection, xcb_atom_t active, xcb_atom_t desktop);
    [[nodiscard]] std::vector<std::uint32_t> read(xcb_atom_t property) const;

    XConnection m_connection;
    xcb_atom_t m_active;
    xcb_atom_t m_desktop;
    std::vector<std::uint32_t> m_activeAtStart;
    std::vector<std::uint32_t> m_desktopAtStart;
};

}  // namespace orvane::x11
