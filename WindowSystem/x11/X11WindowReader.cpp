// X11WindowReader.cpp: client windows, monitors, struts and activations read over xcb.
#include "WindowSystem/x11/X11WindowReader.h"

#include <xcb/randr.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "WindowSystem/x11/ApplicationName.h"
#include "WindowSystem/x11/Struts.h"
#include "WindowSystem/x11/WindowOwner.h"

namespace orvane::x11 {
namespace {

// Which properties readClients() fetches.
enum Fields : unsigned {
    // Each value is a bit of its own, so that they can be combined: windows() asks for identity |
    // appearance | state | desktop, which is 1 | 8 | 2 | 4 = 15.
    identity = 1,    // _NET_WM_PID, WM_CLASS
    state = 2,       // _NET_WM_STATE
    desktop = 4,     // _NET_WM_DESKTOP
    appearance = 8,  // type, transient-for, opacity and the frame
    struts = 16,     // type, _NET_WM_STRUT_PARTIAL, _NET_WM_STRUT
};

// The _NET_WM_DESKTOP value of a window shown on all desktops; described() must not take it for
// the number of another desktop.
constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

template <typename T>
bool contains(const std::vector<T>& values, T value) {
    return std::ranges::find(values, value) != values.end();
}

}  // namespace

// What readClients() learned about one window. A member whose field was not asked for keeps its
// default, so an empty one means "not asked" as well as "the window does not say"; the reader has
// to know which fields it passed.
struct X11WindowReader::Client {
    xcb_window_t window = XCB_WINDOW_NONE;
    std::optional<std::int32_t> pid;
    std::optional<std::string> appName;
    std::vector<xcb_atom_t> states;
    std::optional<std::uint32_t> desktop;
    std::vector<xcb_atom_t> types;
    bool transient = false;
    std::optional<std::uint32_t> opacity;
    // Empty also when the frame could not be read. windows() and readWindow() then drop the
    // window, which described() relies on.
    std::optional<FrameParts> parts;
    std::optional<Strut> strut;
};

// The connection is made before the object, so that a display that cannot be opened comes back as
// an error value and the constructor starts with an open connection.
std::expected<std::unique_ptr<X11WindowReader>, SystemError> X11WindowReader::open(
    std::string_view displayName, std::int32_t ownProcessID) {
    auto connection = XConnection::open(displayName);
    if (!connection) {
        return std::unexpected(connection.error());
    }
    return std::make_unique<X11WindowReader>(std::move(*connection), ownProcessID);
}

X11WindowReader::X11WindowReader(XConnection connection, std::int32_t ownProcessID)
    : DesktopWindowReader(ownProcessID), m_connection(std::move(connection)) {
    m_connection.internAtoms({"_NET_CLIENT_LIST",
                              "_NET_CLIENT_LIST_STACKING",
                              "_NET_ACTIVE_WINDOW",
                              "_NET_CURRENT_DESKTOP",
                              "_NET_WM_PID",
                              "_NET_WM_STATE",
                              "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_DESKTOP",
                              "_NET_WM_WINDOW_TYPE",
                              "_NET_WM_WINDOW_OPACITY",
                              "_NET_WM_STRUT_PARTIAL",
                              "_NET_WM_STRUT",
                              "_NET_WM_WINDOW_TYPE_DESKTOP",
                              "_NET_WM_WINDOW_TYPE_DOCK",
                              "_NET_WM_WINDOW_TYPE_TOOLBAR",
                              "_NET_WM_WINDOW_TYPE_MENU",
                              "_NET_WM_WINDOW_TYPE_UTILITY",
                              "_NET_WM_WINDOW_TYPE_SPLASH",
                              "_NET_WM_WINDOW_TYPE_DIALOG",
                              "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                              "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                              "_NET_WM_WINDOW_TYPE_TOOLTIP",
                              "_NET_WM_WINDOW_TYPE_NOTIFICATION",
                              "_NET_WM_WINDOW_TYPE_COMBO",
                              "_NET_WM_WINDOW_TYPE_DND",
                              "_NET_WM_WINDOW_TYPE_NORMAL",
                              "_NET_FRAME_EXTENTS",
                              "_GTK_FRAME_EXTENTS"});

    // Activations are changes of _NET_ACTIVE_WINDOW on the root window; windows that come and go
    // at the top of the tree may be docks the client list leaves out (see unlistedDocks()).
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Selected before any root property is read and kept. A change after such a read then arrives
    // as an event and drops the kept value; with the order reversed, a change between the two
    // would go unnoticed and m_root would stay out of date.
    xcb_change_window_attributes(m_connection.get(), m_connection.root(), XCB_CW_EVENT_MASK, &mask);

    const xcb_query_extension_reply_t* randr =
        xcb_get_extension_data(m_connection.get(), &xcb_randr_id);
    if (randr != nullptr && randr->present) {
        Reply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
            m_connection.get(), xcb_randr_query_version(m_connection.get(), 1, 5), nullptr));
        // The monitor requests exist from RandR 1.5 on: 1.4 fails this test, 1.5 and 2.0 pass, and
        // a missing reply counts as no support. monitors() must not send the request without it.
        m_hasMonitors = version && (version->major_version > 1 ||
                                    (version->major_version == 1 && version->minor_version >= 5));
    }
    if (!m_hasMonitors) {
        std::fputs("orvane: the X server has no RandR 1.5 monitors; using the whole screen\n",
                   stderr);
    }
    // The process active at the start is the baseline, so handleEvents() reports the first change
    // from it and not the starting state itself.
    m_lastActive = currentActiveProcess();
    follow();
}

// Empties the event queue but acts on nothing: it drops kept values that are out of date and sets
// flags. Plain reads such as rootValues() and unlistedDocks() call it too, so an activation seen
// there has to wait in m_activeChanged until handleEvents() runs; otherwise it would be lost with
// its event.
void X11WindowReader::readEvents() {
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection.get())}) {
        const auto type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY || type == XCB_DESTROY_NOTIFY ||
            type == XCB_REPARENT_NOTIFY || type == XCB_MAP_NOTIFY || type == XCB_UNMAP_NOTIFY) {
            // These events do not tell the window's type, so any window that comes or goes makes
            // unlistedDocks() search again, dock or not.
            m_docksKnown = false;
        }
        if (type != XCB_PROPERTY_NOTIFY) {
            continue;
        }
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notify->window == m_connection.root()) {
            m_root.erase(notify->atom);
            // The old value is kept in the test: if the active window changes first and the client
            // list after it, the second event must not clear the flag.
            m_activeChanged =
                m_activeChanged || notify->atom == m_connection.atom("_NET_ACTIVE_WINDOW");
        }
    }
}

// Returns one value per name, in the order of `names`, as copies that a later event cannot change.
// Values kept in m_root cost nothing; the missing ones are requested together and then collected,
// so that they share one round trip.
std::vector<X11WindowReader::RootValue> X11WindowReader::rootValues(
    std::initializer_list<std::string_view> names) {
    // Comes first, so that a kept value the server has since reported as changed is dropped before
    // it can be returned.
    readEvents();
    std::vector<xcb_atom_t> atoms;
    std::vector<std::pair<xcb_atom_t, xcb_get_property_cookie_t>> asked;
    for (std::string_view name : names) {
        const xcb_atom_t atom = m_connection.atom(name);
        atoms.push_back(atom);
        // A name given twice is asked for once, yet still gets both its places in the result,
        // since `atoms` holds it twice.
        if (!m_root.contains(atom) &&
            std::ranges::find(asked, atom, &decltype(asked)::value_type::first) == asked.end()) {
            asked.emplace_back(atom, m_connection.requestProperty(m_connection.root(), atom));
        }
    }
    for (const auto& [atom, cookie] : asked) {
        auto reply = m_connection.propertyReply(cookie);
        if (!reply) {
            continue;  // the connection failed: asked again next time
        }
        // A property that is not set is answered too, with type None, and is kept like the others.
        // It is not asked for again until an event says that it changed.
        m_root.insert_or_assign(atom, RootValue{reply->type, XConnection::values32(reply.get())});
    }
    std::vector<RootValue> values;
    values.reserve(atoms.size());
    for (xcb_atom_t atom : atoms) {
        const auto kept = m_root.find(atom);
        values.push_back(kept != m_root.end() ? kept->second : RootValue{});
    }
    return values;
}

// Passes both root lists on to clientList(), which settles the order. A list that is absent must
// stay distinct from one that is empty: an unset property has type None and becomes nullopt, while
// a set one of type WINDOW without entries becomes an empty vector.
std::optional<std::vector<xcb_window_t>> X11WindowReader::clients(ClientOrder order) {
    const auto lists = rootValues({"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"});
    const auto windows = [](const RootValue& value) -> std::optional<std::vector<xcb_window_t>> {
        if (value.type != XCB_ATOM_WINDOW) {
            return std::nullopt;
        }
        return value.values;
    };
    return clientList(order, windows(lists[0]), windows(lists[1]));
}

void X11WindowReader::handleEvents() {
    readEvents();
    if (!m_activeChanged) {
        return;
    }
    // Cleared before the read below, which itself reads events: a change that arrives meanwhile
    // sets the flag again and is looked at in the next call.
    m_activeChanged = false;
    const auto active = currentActiveProcess();
    // Moving between two windows of one process reports nothing. Nor does a moment without an
    // active window, which leaves m_lastActive alone: process 10, then none, then 10 again is no
    // activation.
    if (!active || active == m_lastActive) {
        return;
    }
    // Stored before the call, so that code run by activated() that asks for activeProcess()
    // compares with the new process and does not report it a second time.
    m_lastActive = active;
    activated(*active);
}

// Works in two passes: the first sends the requests of all windows, the second collects the
// replies, so the wait does not grow with each window. The result has one entry per window in the
// order given, also for a window that is gone. `listed` says that `windows` is the whole client
// list; only then are the kept identities pruned, used and added to.
std::vector<X11WindowReader::Client> X11WindowReader::readClients(
    const std::vector<xcb_window_t>& windows, unsigned fields, bool listed) {
    if (listed) {
        // An identity is kept while its window is listed, since the server may give the number of
        // a closed window to another one. With a partial list this would throw out identities that
        // still hold.
        std::erase_if(m_identities,
                      [&](const auto& known) { return !contains(windows, known.first); });
    }
    // The requests under way for one window. Cookies that were not asked for stay zero and must
    // not be collected, so the conditions in the second pass have to mirror those in the first.
    struct Cookies {
        const Identity* known = nullptr;
        xcb_get_property_cookie_t pid, wmClass, states, desktop, types, transient, opacity, partial,
            strut;
        std::optional<FrameRequest> frame;
        std::optional<WindowOwner> owner;
    };
    XConnection& c = m_connection;
    // The window type serves both fields and is requested once even when both are asked for.
    const bool typed = (fields & (appearance | struts)) != 0;
    std::vector<Cookies> pending;
    pending.reserve(windows.size());
    for (xcb_window_t w : windows) {
        Cookies k{};
        if (auto found = m_identities.find(w); listed && found != m_identities.end()) {
            // This points into m_identities while the second pass inserts into it, so it relies on
            // a map whose elements stay in place when others are added.
            k.known = &found->second;
        }
        if ((fields & identity) && k.known == nullptr) {
            k.pid = c.requestProperty(w, c.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1);
            // Sent before it is known whether _NET_WM_PID is set, which spares those windows a
            // second round trip. In return, the second pass has to either collect or discard it
            // for each window.
            k.owner = WindowOwner::ask(c, w);  // for a window that does not name its process
            k.wmClass = requestApplicationName(c, w);
        }
        if (fields & state) {
            k.states = c.requestProperty(w, c.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
        }
        if (fields & desktop) {
            k.desktop = c.requestProperty(w, c.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 1);
        }
        if (typed) {
            k.types = c.requestProperty(w, c.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 64);
        }
        if (fields & appearance) {
            k.transient = c.requestProperty(w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
            k.opacity =
                c.requestProperty(w, c.atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL, 1);
            k.frame = FrameRequest::send(c, w);
        }
        if (fields & struts) {
            k.partial =
                c.requestProperty(w, c.atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 12);
            k.strut = c.requestProperty(w, c.atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 4);
        }
        pending.push_back(k);
    }

    // Every reply is collected, also for windows that turn out to be gone, so none stays queued.
    Reply<xcb_get_geometry_reply_t> root;
    // The root's size is needed to turn a _NET_WM_STRUT, which has no start and end positions,
    // into a strut. As the last request sent, its reply comes after those to the properties above,
    // so this one wait brings them in as well.
    if (fields & struts) {
        root.reset(xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), c.root()), nullptr));
    }
    std::vector<Client> clients;
    clients.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        Cookies& k = pending[i];
        Client client;
        client.window = windows[i];
        if ((fields & identity) && k.known != nullptr) {
            client.pid = k.known->pid;
            client.appName = k.known->appName;
        } else if (fields & identity) {
            const auto pid = XConnection::values32(c.propertyReply(k.pid).get());
            if (!pid.empty()) {
                client.pid = static_cast<std::int32_t>(pid.front());
                // The owner is not needed when the window names its process, but its reply is on
                // the way and would otherwise stay queued in the connection.
                k.owner->discard(c);
            } else {
                client.pid = k.owner->collect(c);
            }
            // The name the mover shortcut matches windows by, so that it finds what we report.
            if (auto name = applicationName(c.propertyReply(k.wmClass).get()); !name.empty()) {
                client.appName = std::move(name);
            }
            // Kept only when complete. A window that sets its process or class some time after it
            // appears is therefore asked again on the next read, not remembered without them.
            if (listed && client.pid && client.appName) {
                m_identities.insert_or_assign(client.window,
                                              Identity{*client.pid, *client.appName});
            }
        }
        if (fields & state) {
            client.states = XConnection::values32(c.propertyReply(k.states).get());
        }
        if (fields & desktop) {
            const auto desktop = XConnection::values32(c.propertyReply(k.desktop).get());
            if (!desktop.empty()) {
                client.desktop = desktop.front();
            }
        }
        if (typed) {
            client.types = XConnection::values32(c.propertyReply(k.types).get());
        }
        if (fields & appearance) {
            // Having a value is enough; which window it names is not looked at.
            client.transient = !XConnection::values32(c.propertyReply(k.transient).get()).empty();
            const auto opacity = XConnection::values32(c.propertyReply(k.opacity).get());
            if (!opacity.empty()) {
                client.opacity = opacity.front();
            }
            client.parts = k.frame->collect(c);
        }
        if (fields & struts) {
            client.strut =
                Strut::fromPartial(XConnection::values32(c.propertyReply(k.partial).get()));
            // Read even when the partial strut was found, as its reply is due anyway. It is used
            // only as the fallback, and only if the root's size is known.
            auto full = XConnection::values32(c.propertyReply(k.strut).get());
            if (!client.strut && root) {
                client.strut = Strut::fromFull(full, root->width, root->height);
            }
        }
        clients.push_back(std::move(client));
    }
    return clients;
}

// Needs a client read with `appearance`: without it neither the types nor `transient` are filled
// in, and the window would pass as normal.
bool X11WindowReader::isOrdinary(const Client& client) {
    // _NET_WM_WINDOW_TYPE lists types in order of preference; the first one known counts.
    const char* const known[] = {
        "_NET_WM_WINDOW_TYPE_NORMAL",       "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_WINDOW_TYPE_UTILITY",      "_NET_WM_WINDOW_TYPE_TOOLBAR",
        "_NET_WM_WINDOW_TYPE_MENU",         "_NET_WM_WINDOW_TYPE_SPLASH",
        "_NET_WM_WINDOW_TYPE_DOCK",         "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
        "_NET_WM_WINDOW_TYPE_POPUP_MENU",   "_NET_WM_WINDOW_TYPE_TOOLTIP",
        "_NET_WM_WINDOW_TYPE_NOTIFICATION", "_NET_WM_WINDOW_TYPE_COMBO",
        "_NET_WM_WINDOW_TYPE_DND",          "_NET_WM_WINDOW_TYPE_DESKTOP",
    };
    for (xcb_atom_t type : client.types) {
        for (const char* name : known) {
            if (type == m_connection.atom(name)) {
                // The first known type decides and the search ends. DIALOG followed by NORMAL
                // gives false; a type missing from the table followed by NORMAL gives true, as the
                // unknown one is skipped.
                return type == m_connection.atom("_NET_WM_WINDOW_TYPE_NORMAL");
            }
        }
    }
    // "If _NET_WM_WINDOW_TYPE is not set, then managed windows with WM_TRANSIENT_FOR set MUST be
    // taken as [_NET_WM_WINDOW_TYPE_DIALOG]", the rest as normal.
    return !client.transient;
}

// The client must have its `parts`, which are used unchecked. Whatever else was not read counts in
// the window's favour: without states it is not minimized, and without a desktop on either side it
// is not elsewhere.
DesktopWindow X11WindowReader::described(const Client& client,
                                         std::optional<std::uint32_t> currentDesktop) {
    DesktopWindow window;
    window.id = client.window;
    window.processID = client.pid;
    window.appName = client.appName;
    window.frame = client.parts->frame();
    window.ordinary = isOrdinary(client);
    // An unset opacity does not equal 0, so a window without the property counts as visible. A
    // value of 1, though hardly visible, is not transparent either.
    window.transparent = client.opacity == 0u;
    window.minimized = contains(client.states, m_connection.atom("_NET_WM_STATE_HIDDEN"));
    // With desktop 0 current, a window on desktop 2 is elsewhere, while one on desktop 0 or on all
    // desktops is not.
    window.elsewhere = client.desktop && currentDesktop && *client.desktop != allDesktops &&
                       *client.desktop != *currentDesktop;
    return window;
}

// No value means that the client list could not be had, which is different from an empty vector, a
// desktop without windows. The windows come in the order of the list, front to back.
std::optional<std::vector<DesktopWindow>> X11WindowReader::windows() {
    // The lists and the current desktop, read together unless kept.
    const auto current =
        rootValues({"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_CURRENT_DESKTOP"})[2];
    // Asks for the same two lists again, but finds them kept from the call above, unless an event
    // has just dropped one.
    const auto listed = clients(ClientOrder::frontToBack);
    if (!listed) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> currentDesktop;
    if (current.type == XCB_ATOM_CARDINAL && !current.values.empty()) {
        currentDesktop = current.values.front();
    }
    std::vector<DesktopWindow> result;
    for (const Client& client :
         readClients(*listed, identity | appearance | state | desktop, true)) {
        if (client.parts) {  // else gone since the list was read
            result.push_back(described(client, currentDesktop));
        }
    }
    return result;
}

// Takes any window number, listed or not, and so passes `listed` as false: a list of this one
// window would otherwise prune the identities of all others. No value means that its frame could
// not be read, as when it has closed.
std::optional<DesktopWindow> X11WindowReader::readWindow(std::uint32_t id) {
    // Its state and desktop are not read: a window read again counts whatever they are.
    const auto read = readClients({id}, identity | appearance, false);
    if (read.empty() || !read.front().parts) {
        return std::nullopt;
    }
    return described(read.front(), std::nullopt);
}

std::vector<DesktopMonitor> X11WindowReader::monitors() {
    // The root's size, the monitors and every client's struts are asked for before any reply
    // is read: one round trip.
    const auto mapped = clients(ClientOrder::mapping);
    const auto rootGeometry = xcb_get_geometry(m_connection.get(), m_connection.root());
    // Stays zero without RandR 1.5; the reply below is collected under the same condition, so this
    // value is never waited for.
    xcb_randr_get_monitors_cookie_t monitorsAsked{};
    if (m_hasMonitors) {
        monitorsAsked = xcb_randr_get_monitors(m_connection.get(), m_connection.root(), 1);
    }
    std::vector<Strut> reserved;
    const xcb_atom_t dock = m_connection.atom("_NET_WM_WINDOW_TYPE_DOCK");
    if (mapped) {
        for (const Client& client : readClients(*mapped, struts, true)) {
            // A strut counts only on a dock; other windows that set one take nothing from the work
            // area.
            if (client.strut && contains(client.types, dock)) {
                reserved.push_back(*client.strut);
            }
        }
    }
    // Docks missing from the client list are added here. Without any client list the exclusion is
    // empty, so docks near the top of the tree are still found. `listed` is false because these
    // windows are not the client list and would prune the identities.
    for (const Client& client :
         readClients(unlistedDocks(mapped.value_or(std::vector<xcb_window_t>{})), struts, false)) {
        if (client.strut && contains(client.types, dock)) {
            reserved.push_back(*client.strut);
        }
    }
    Reply<xcb_get_geometry_reply_t> root(
        xcb_get_geometry_reply(m_connection.get(), rootGeometry, nullptr));
    std::vector<DesktopMonitor> result;
    if (m_hasMonitors) {
        Reply<xcb_randr_get_monitors_reply_t> reply(
            xcb_randr_get_monitors_reply(m_connection.get(), monitorsAsked, nullptr));
        // Without a reply the iterator is zero, its `rem` is 0 and the loop does not run, which
        // leads to the whole-screen monitor below.
        for (auto it = reply ? xcb_randr_get_monitors_monitors_iterator(reply.get())
                             : xcb_randr_monitor_info_iterator_t{};
             it.rem > 0; xcb_randr_monitor_info_next(&it)) {
            const xcb_randr_monitor_info_t& m = *it.data;
            const Rect frame{static_cast<double>(m.x), static_cast<double>(m.y),
                             static_cast<double>(m.width), static_cast<double>(m.height)};
            result.push_back({m.name, frame, frame, m.primary != 0});
        }
    }
    // The struts cannot be placed without the root's size, so the monitors keep their whole frame
    // as work area; the result may be empty.
    if (!root) {
        return result;
    }
    // No monitors from RandR: the whole root window stands in as the one primary monitor, with the
    // root's window number as its id.
    if (result.empty()) {
        const Rect whole{0, 0, static_cast<double>(root->width), static_cast<double>(root->height)};
        result.push_back({m_connection.root(), whole, whole, true});
    }
    for (DesktopMonitor& monitor : result) {
        monitor.workArea = usableArea(monitor.frame, reserved, root->width, root->height);
    }
    // One monitor: the window manager's work area counts too where it is smaller (KWin's counts
    // its panels more closely than their struts). It is one rectangle for all monitors, so with
    // several it would cut the ones beside a panel: there the struts alone count.
    if (result.size() == 1) {
        const auto values = rootValues({"_NET_WORKAREA", "_NET_CURRENT_DESKTOP"});
        const auto& area = values[0].values;
        const std::size_t desktop =
            values[1].values.empty() ? 0 : static_cast<std::size_t>(values[1].values.front());
        // _NET_WORKAREA holds four values per desktop. On desktop 1 it needs at least 4 * 2 = 8
        // values and the rectangle is values 4 to 7; a shorter list is ignored. An unset current
        // desktop counts as 0.
        if (values[0].type == XCB_ATOM_CARDINAL && area.size() >= 4 * (desktop + 1)) {
            const auto* r = &area[4 * desktop];
            result.front().workArea =
                keptInWorkArea(result.front().workArea,
                               Rect{static_cast<double>(r[0]), static_cast<double>(r[1]),
                                    static_cast<double>(r[2]), static_cast<double>(r[3])});
        }
    }
    return result;
}

// Searches the window tree only when readEvents() has seen windows come or go since the last
// search; until then it returns the kept result, and `listed` has no effect. The reference is to
// the member, so the next search changes what it shows.
const std::vector<xcb_window_t>& X11WindowReader::unlistedDocks(
    const std::vector<xcb_window_t>& listed) {
    readEvents();
    if (m_docksKnown) {
        return m_unlistedDocks;
    }
    // The windows at the top of the tree and one level below (where a window manager keeps a
    // dock in a frame of its own), each level asked for in one round trip, then their types.
    const auto children = [&](const std::vector<xcb_window_t>& parents) {
        std::vector<xcb_query_tree_cookie_t> asked;
        for (xcb_window_t parent : parents) {
            asked.push_back(xcb_query_tree(m_connection.get(), parent));
        }
        std::vector<xcb_window_t> found;
        for (xcb_query_tree_cookie_t cookie : asked) {
            Reply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(m_connection.get(), cookie, nullptr));
            // A window that closed after its parent was read gives no reply and is passed over,
            // without ending the search.
            if (tree) {
                const xcb_window_t* first = xcb_query_tree_children(tree.get());
                found.insert(found.end(), first,
                             first + xcb_query_tree_children_length(tree.get()));
            }
        }
        return found;
    };
    std::vector<xcb_window_t> candidates = children({m_connection.root()});
    // For a root with frames A and B and a dock inside A, `candidates` is A and B and `below`
    // holds the dock. It is read before the two are joined, so the search stops at this level.
    const std::vector<xcb_window_t> below = children(candidates);
    candidates.insert(candidates.end(), below.begin(), below.end());
    // monitors() has already read the struts of listed windows; leaving them in would count those
    // docks twice.
    std::erase_if(candidates, [&](xcb_window_t w) { return contains(listed, w); });
    std::vector<xcb_get_property_cookie_t> types;
    for (xcb_window_t w : candidates) {
        types.push_back(m_connection.requestProperty(w, m_connection.atom("_NET_WM_WINDOW_TYPE"),
                                                     XCB_ATOM_ATOM, 64));
    }
    m_unlistedDocks.clear();
    const xcb_atom_t dock = m_connection.atom("_NET_WM_WINDOW_TYPE_DOCK");
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (contains(XConnection::values32(m_connection.propertyReply(types[i]).get()), dock)) {
            m_unlistedDocks.push_back(candidates[i]);
        }
    }
    // No events are read during the search. A window that appears meanwhile has its event still
    // queued, and the next readEvents() clears this again.
    m_docksKnown = true;
    return m_unlistedDocks;
}

// Only looks up the process and leaves m_lastActive alone, so the constructor, handleEvents() and
// activeProcess() can each use it without reporting anything.
std::optional<std::int32_t> X11WindowReader::currentActiveProcess() {
    const auto active = rootValues({"_NET_ACTIVE_WINDOW"}).front();
    // The property may be set and still name no window, with the value None; both cases mean that
    // nothing is active.
    if (active.type != XCB_ATOM_WINDOW || active.values.empty() ||
        active.values.front() == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    // A client's process does not change while it is listed.
    if (const auto known = m_identities.find(active.values.front()); known != m_identities.end()) {
        return known->second.pid;
    }
    const auto pid =
        m_connection.cardinals(active.values.front(), m_connection.atom("_NET_WM_PID"));
    if (pid.empty()) {
        // Here the owner is asked for only once the property turns out to be missing: with a
        // single window, the extra round trip falls only on those that do not name their process.
        return WindowOwner::ask(m_connection, active.values.front()).collect(m_connection);
    }
    return static_cast<std::int32_t>(pid.front());
}

// Waiting events are handled first, so a pending activation is reported, through activated(),
// before this returns. Callers must expect that to run inside the call.
std::optional<std::int32_t> X11WindowReader::activeProcess() {
    handleEvents();
    return currentActiveProcess();
}

}  // namespace orvane::x11
