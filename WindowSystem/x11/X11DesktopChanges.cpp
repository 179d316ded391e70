// X11DesktopChanges.cpp: following two root-window properties.
#include "WindowSystem/x11/X11DesktopChanges.h"

#include "WindowSystem/x11/WindowOwner.h"

namespace orvane::x11 {

std::expected<X11DesktopChanges, SystemError> X11DesktopChanges::open(
    std::string_view displayName) {
    auto connection = XConnection::open(displayName);
    if (!connection) {
        return std::unexpected(connection.error());
    }
    // `_NET_WM_PID` is not used here but in take(), which looks up the process of a newly active
    // window.
    connection->internAtoms({"_NET_ACTIVE_WINDOW", "_NET_CURRENT_DESKTOP", "_NET_WM_PID"});
    const xcb_atom_t active = connection->atom("_NET_ACTIVE_WINDOW");
    const xcb_atom_t desktop = connection->atom("_NET_CURRENT_DESKTOP");
    // Event masks are per client: this connection's own mask on the root disturbs nobody's.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection->get(), connection->root(), XCB_CW_EVENT_MASK, &mask);
    return X11DesktopChanges(std::move(*connection), active, desktop);
}

// The two values serve different comparisons: `m_activeSeen` advances with each change that take()
// finds, while `m_desktopAtStart` stays fixed for the life of the watch.
X11DesktopChanges::X11DesktopChanges(XConnection connection, xcb_atom_t active, xcb_atom_t desktop)
    : m_connection(std::move(connection)), m_active(active), m_desktop(desktop) {
    // Read after the mask is set, so that no change between the two goes unseen.
    m_activeSeen = read(m_active);
    m_desktopAtStart = read(m_desktop);
}

// Sends the request and waits for its reply, so each call costs one round trip.
std::vector<std::uint32_t> X11DesktopChanges::read(xcb_atom_t property) const {
    return XConnection::values32(
        m_connection.propertyReply(m_connection.requestProperty(m_connection.root(), property))
            .get());
}

// All waiting events are drained first and the properties read once afterwards, so a burst counts
// as one change. If the active window went from A to B and back to A between two calls, none is
// reported.
X11DesktopChanges::Changes X11DesktopChanges::take() {
    bool touched = false;
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection.get())}) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            continue;
        }
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notify->window == m_connection.root() &&
            (notify->atom == m_active || notify->atom == m_desktop)) {
            touched = true;
        }
    }
    Changes changes;
    // Without a relevant event, or on a failed connection, the properties are not read and a
    // default Changes is returned.
    if (!touched || m_connection.hasError()) {
        return changes;
    }
    // Compared with the start, not with the last call: begun on desktop 0, a switch to 2 gives
    // true, and a switch back to 0 gives false again.
    changes.otherDesktop = read(m_desktop) != m_desktopAtStart;
    std::vector<std::uint32_t> active = read(m_active);
    if (active != m_activeSeen) {
        // Stored even when no window is active now, so that a window that loses the focus and
        // regains it in a later call is reported again.
        m_activeSeen = active;
        if (!active.empty() && active.front() != XCB_WINDOW_NONE) {
            const std::vector<std::uint32_t> pid =
                m_connection.cardinals(active.front(), m_connection.atom("_NET_WM_PID"));
            changes.activeProcess =
                pid.empty() ? WindowOwner::ask(m_connection, active.front()).collect(m_connection)
                            : std::int32_t(pid.front());
        }
    }
    return changes;
}

}  // namespace orvane::x11
