// X11DesktopChanges.h: a change of the active window or of the current virtual desktop on X11.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "WindowSystem/DesktopChanges.h"
#include "WindowSystem/x11/XConnection.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// Watches the root window's _NET_ACTIVE_WINDOW and _NET_CURRENT_DESKTOP on its own connection
// and tells when the current desktop differs from the one when the watch began, and which window
// became active, with its process, when the active window changes. A property that is set again
// to the same value is no change. Not thread-safe: one thread owns the watch.
//
//   auto changes = X11DesktopChanges::open();
//   // when changes->fileDescriptor() is readable:
//   const auto seen = changes->take();
//   if (seen.otherDesktop || (seen.activeProcess && *seen.activeProcess != mine)) { ... }
//
// A Changes' activeProcess is the new active window's _NET_WM_PID (0 when it has none).
class X11DesktopChanges final : public DesktopChanges {
public:
    // Connects to `displayName` ($DISPLAY when empty), selects property changes of the root
    // window and reads both properties' values now. A SystemError when there is no display.
    [[nodiscard]] static std::expected<X11DesktopChanges, SystemError> open(
        std::string_view displayName = {});

    // The connection's socket: readable when events have arrived.
    [[nodiscard]] int fileDescriptor() const override { return m_connection.fileDescriptor(); }

    // Reads, without waiting, every event that has arrived, and what changed. Nothing changes
    // from then on when the server has closed the connection.
    [[nodiscard]] Changes take() override;

private:
    X11DesktopChanges(XConnection connection, xcb_atom_t active, xcb_atom_t desktop);
    [[nodiscard]] std::vector<std::uint32_t> read(xcb_atom_t property) const;

    XConnection m_connection;
    xcb_atom_t m_active;
    xcb_atom_t m_desktop;
    std::vector<std::uint32_t> m_activeSeen;
    std::vector<std::uint32_t> m_desktopAtStart;
};

}  // namespace orvane::x11
