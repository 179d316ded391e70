// X11WindowServer.h: the window server read from an EWMH window manager and RandR over xcb.
#pragma once

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "WindowSystem/WindowServer.h"
#include "WindowSystem/x11/ClientList.h"
#include "WindowSystem/x11/WindowFrame.h"
#include "WindowSystem/x11/XConnection.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// The WindowServer of an X11 desktop, on its own connection:
// - windows are the window manager's clients, front to back in reverse _NET_CLIENT_LIST_STACKING
//   order (or _NET_CLIENT_LIST when that is missing); a window's number is its X id, its process
//   _NET_WM_PID, its application's name applicationName() (WM_CLASS's class part), its frame as
//   readFrame() gives it, its opacity _NET_WM_WINDOW_OPACITY (opaque when unset), and its level
//   follows _NET_WM_WINDOW_TYPE: normal windows at the normal level, dialogs (also untyped
//   transient windows, as EWMH says) at the modal-panel level, utility windows, toolbars, menus and
//   splash screens floating, docks at the dock level, pop-ups above them and the desktop below all;
// - a window is on screen unless _NET_WM_STATE_HIDDEN or on another desktop than
//   _NET_CURRENT_DESKTOP; desktop elements are windows of type _NET_WM_WINDOW_TYPE_DESKTOP;
// - screens are the RandR 1.5 monitors, numbered by their name atoms (which stay the same while
//   the monitor stays); the main display is the monitor at (0, 0) (else the primary one, else
//   the first) and comes first; a screen's visible frame is its monitor less the struts of the
//   dock windows that reach into it. Without RandR 1.5 the root window is the one screen (said
//   once on standard error). Global coordinates are root-window coordinates;
// - an application is a process with at least one client window; it is hidden when all of them
//   are iconified and terminated when none is left. X11 clients carry no reverse-DNS identifier;
// - the active application owns _NET_ACTIVE_WINDOW; an activation is reported when that owner
//   changes to another process.
//
// The root window's lists and values (the client lists, the current desktop, the active window)
// are read once and then kept until a PropertyNotify says they changed, so that a request
// asks the server only for what events do not tell: each window's own state and frame.
//
// Main thread only (its connection is not shared).
class X11WindowServer final : public WindowServer {
public:
    // Opens its own connection to `displayName` (empty: $DISPLAY); the connection's failure when
    // the display cannot be reached.
    [[nodiscard]] static std::expected<std::unique_ptr<X11WindowServer>, SystemError> open(
        std::string_view displayName = {});
    explicit X11WindowServer(XConnection connection);
    X11WindowServer(const X11WindowServer&) = delete;
    X11WindowServer& operator=(const X11WindowServer&) = delete;

    // The connection's socket: call handleEvents() when it becomes readable, and also before the
    // event loop waits (Qt: QAbstractEventDispatcher::aboutToBlock), since xcb may take events
    // off the socket while it waits for a reply.
    [[nodiscard]] int fileDescriptor() const { return m_connection.fileDescriptor(); }
    // Reads every event waiting and reports a change of active application to the activation
    // handler. Never blocks.
    void handleEvents();

    std::optional<std::vector<WindowInfo>> windowList(std::uint32_t options,
                                                      std::uint32_t relativeTo) override;
    std::vector<Screen> screens() override;
    Rect mainDisplayBounds() override;
    // Handles waiting events first, so that an activation already announced is reported before
    // the answer.
    std::optional<std::int32_t> menuBarOwningApplication() override;
    std::optional<RunningApplication> runningApplication(std::int32_t processID) override;
    std::vector<RunningApplication> runningApplications(
        const std::string& bundleIdentifier) override;
    bool isTerminated(const RunningApplication& application) override;
    bool isHidden(const RunningApplication& application) override;
    void setActivationHandler(ActivationHandler handler) override;

private:
    struct Client;
    // A client's process and application name, which it sets before it is mapped and keeps.
    struct Identity {
        std::int32_t pid = 0;
        std::string appName;
    };
    struct Monitor {
        std::uint32_t number = 0;
        Rect frame;
    };
    // A root window property as last read; `type` is XCB_ATOM_NONE when it is absent.
    struct RootValue {
        xcb_atom_t type = XCB_ATOM_NONE;
        std::vector<std::uint32_t> values;
    };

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
    [[nodiscard]] std::vector<Client> applicationClients(std::int32_t processID, unsigned fields);
    // The monitors, the main display first; also as a request sent now and its reply collected
    // later, so that other requests can share the round trip.
    [[nodiscard]] std::vector<Monitor> monitors();
    [[nodiscard]] xcb_randr_get_monitors_cookie_t requestMonitors();
    [[nodiscard]] std::vector<Monitor> collectMonitors(xcb_randr_get_monitors_cookie_t cookie);
    [[nodiscard]] std::optional<std::int32_t> activeProcess();
    [[nodiscard]] std::int32_t levelOf(const Client& client);

    XConnection m_connection;
    ActivationHandler m_handler;
    std::optional<std::int32_t> m_lastActive;
    bool m_hasMonitors = false;
    // Identities of the clients in the latest client list, so that each is read once.
    std::unordered_map<xcb_window_t, Identity> m_identities;
    // The root properties read since they last changed, by atom.
    std::unordered_map<xcb_atom_t, RootValue> m_root;
    // A PropertyNotify of _NET_ACTIVE_WINDOW was taken and not yet reported.
    bool m_activeChanged = false;
};

}  // namespace orvane::x11
