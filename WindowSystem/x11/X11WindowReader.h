// X11WindowReader.h: the window reader of an EWMH window manager and RandR, over xcb.
#pragma once

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "WindowSystem/DesktopWindowReader.h"
#include "WindowSystem/x11/ClientList.h"
#include "WindowSystem/x11/WindowFrame.h"
#include "WindowSystem/x11/XConnection.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// The facts of an X11 desktop, on a connection of its own, for DesktopWindowReader's rules:
// - windows are the window manager's clients, front to back in reverse _NET_CLIENT_LIST_STACKING
//   order (or _NET_CLIENT_LIST when that is missing); a window's id is its X id, its process
//   _NET_WM_PID, its application's name applicationName() (WM_CLASS's class part), its frame as
//   readFrame() gives it; it is ordinary when the first _NET_WM_WINDOW_TYPE it lists that is
//   known is _NET_WM_WINDOW_TYPE_NORMAL, or, with no known type, when it is not transient (EWMH
//   takes an untyped transient window as a dialog); transparent when _NET_WM_WINDOW_OPACITY is
//   0; minimized with _NET_WM_STATE_HIDDEN; elsewhere when its _NET_WM_DESKTOP is another than
//   _NET_CURRENT_DESKTOP (and not all of them);
// - monitors are the RandR 1.5 monitors, with their name atoms as ids (which stay the same
//   while the monitor stays) and RandR's primary one; a monitor's work area is the monitor less
//   the struts of the dock windows that reach into it (also of docks the window manager leaves
//   out of its client list, as i3 does). Without RandR 1.5 the root window is the
//   one monitor (said once on standard error). Global coordinates are root-window coordinates;
// - the active application owns _NET_ACTIVE_WINDOW; a change of that owner to another process
//   is an activation.
//
// The root window's lists and values (the client lists, the current desktop, the active window)
// are read once and then kept until a PropertyNotify says they changed, so that a request
// asks the server only for what events do not tell: each window's own state and frame.
//
// Main thread only (its connection is not shared).
class X11WindowReader final : public DesktopWindowReader {
public:
    // Opens its own connection to `displayName` (empty: $DISPLAY); the connection's failure when
    // the display cannot be reached. `ownProcessID` is the process whose windows are never picked.
    [[nodiscard]] static std::expected<std::unique_ptr<X11WindowReader>, SystemError> open(
        std::string_view displayName = {}, std::int32_t ownProcessID = getpid());
    X11WindowReader(XConnection connection, std::int32_t ownProcessID);

    // The connection's socket: call handleEvents() when it becomes readable, and also before the
    // event loop waits (Qt: QAbstractEventDispatcher::aboutToBlock), since xcb may take events
    // off the socket while it waits for a reply.
    [[nodiscard]] int fileDescriptor() const { return m_connection.fileDescriptor(); }
    // Reads every event waiting and reports a change of active application. Never blocks.
    void handleEvents();

private:
    struct Client;
    // A client's process and application name, which it sets before it is mapped and keeps.
    struct Identity {
        std::int32_t pid = 0;
        std::string appName;
    };
    // A root window property as last read; `type` is XCB_ATOM_NONE when it is absent.
    struct RootValue {
        xcb_atom_t type = XCB_ATOM_NONE;
        std::vector<std::uint32_t> values;
    };

    std::optional<std::vector<DesktopWindow>> windows() override;
    std::optional<DesktopWindow> readWindow(std::uint32_t id) override;
    std::vector<DesktopMonitor> monitors() override;
    // Handles waiting events first, so that an activation already announced is reported before
    // the answer.
    std::optional<std::int32_t> activeProcess() override;

    // Takes every waiting event: a changed root property is forgotten (and a change of the
    // active window noted for handleEvents()). Never blocks.
    void readEvents();
    // The root properties named, in order: those kept as they are, the rest read together in
    // one round trip. Waiting events are taken first, so nothing already announced is missed.
    [[nodiscard]] std::vector<RootValue> rootValues(std::initializer_list<std::string_view> names);
    // The client list in `order`, from the kept root lists (see clientList()).
    [[nodiscard]] std::optional<std::vector<xcb_window_t>> clients(ClientOrder order);

    // The asked-for properties of each window, in order. `listed`: the windows are the whole
    // client list, so the identities of windows no longer in it are forgotten.
    [[nodiscard]] std::vector<Client> readClients(const std::vector<xcb_window_t>& windows,
                                                  unsigned fields, bool listed);
    [[nodiscard]] DesktopWindow described(const Client& client,
                                          std::optional<std::uint32_t> currentDesktop);
    [[nodiscard]] bool isOrdinary(const Client& client);
    [[nodiscard]] std::optional<std::int32_t> currentActiveProcess();
    // The dock windows that are not among `listed` (the client list): some window managers (i3)
    // manage docks apart and leave them out of it, yet their struts count. Looked for again only
    // after a window at the top of the tree came, went, or was mapped or unmapped.
    [[nodiscard]] const std::vector<xcb_window_t>& unlistedDocks(
        const std::vector<xcb_window_t>& listed);

    XConnection m_connection;
    std::optional<std::int32_t> m_lastActive;
    bool m_hasMonitors = false;
    // Identities of the clients in the latest client list, so that each is read once.
    std::unordered_map<xcb_window_t, Identity> m_identities;
    // The root properties read since they last changed, by atom.
    std::unordered_map<xcb_atom_t, RootValue> m_root;
    // A PropertyNotify of _NET_ACTIVE_WINDOW was taken and not yet reported.
    bool m_activeChanged = false;
    // unlistedDocks() as last looked for, and whether that still holds.
    std::vector<xcb_window_t> m_unlistedDocks;
    bool m_docksKnown = false;
};

}  // namespace orvane::x11
