// XConnection.cpp: opening the display, interning atoms and reading properties.
#include "WindowSystem/x11/XConnection.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace orvane::x11 {

// Opens one display connection, keeps it with the chosen screen and a cache of atoms, and reads
// window properties and events over it. Requests and replies are separate steps, so a caller can
// send several requests before it collects the first reply and pay for one round trip; the typed
// readers at the end do both steps at once and wait on each call. Replies with the wrong format,
// absent properties and server errors come out as empty results rather than as failures. A
// moved-from object has no connection left and may only be destroyed or assigned to.
std::expected<XConnection, SystemError> XConnection::open(std::string_view displayName) {
    // xcb_connect() needs a terminated string, which a string_view does not promise.
    const std::string name(displayName);
    int screenNumber = 0;
    xcb_connection_t* connection =
        xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber);
    // With an empty name the message shows $DISPLAY, since that is what xcb tried.
    const auto described = [&](const char* what) {
        const char* shown = name.empty() ? std::getenv("DISPLAY") : name.c_str();
        return SystemError{0, std::string(what) + " \"" + (shown ? shown : "") + "\""};
    };
    // xcb_connect() returns a connection object even on failure, never null, so the failed one
    // must be disconnected too.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return std::unexpected(described("cannot connect to the X display"));
    }
    // The display name selects the screen: ":0.1" gives screenNumber 1, so the loop steps once, to
    // the second root.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    if (it.rem == 0 || it.data == nullptr) {
        xcb_disconnect(connection);
        return std::unexpected(described("no screen on the X display"));
    }
    return XConnection(connection, it.data);
}

XConnection::XConnection(xcb_connection_t* connection, const xcb_screen_t* screen)
    : m_connection(connection), m_screen(screen) {}

// Emptying the source keeps its destructor from closing the connection that now lives here.
XConnection::XConnection(XConnection&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)),
      m_screen(std::exchange(other.m_screen, nullptr)),
      m_atoms(std::move(other.m_atoms)) {}

XConnection& XConnection::operator=(XConnection&& other) noexcept {
    if (this != &other) {
        if (m_connection != nullptr) {
            xcb_disconnect(m_connection);
        }
        // The old connection is closed by now; the cached atoms move with the new one, because
        // their numbers hold only for the server that gave them.
        m_connection = std::exchange(other.m_connection, nullptr);
        m_screen = std::exchange(other.m_screen, nullptr);
        m_atoms = std::move(other.m_atoms);
    }
    return *this;
}

XConnection::~XConnection() {
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
    }
}

int XConnection::fileDescriptor() const {
    return xcb_get_file_descriptor(m_connection);
}

bool XConnection::hasError() const {
    return xcb_connection_has_error(m_connection) != 0;
}

void XConnection::flush() const {
    xcb_flush(m_connection);
}

// A failed lookup gives XCB_ATOM_NONE and is not cached, so the next call asks the server again.
xcb_atom_t XConnection::atom(std::string_view name) {
    if (auto found = m_atoms.find(std::string(name)); found != m_atoms.end()) {
        return found->second;
    }
    internAtoms({name});
    auto found = m_atoms.find(std::string(name));
    return found == m_atoms.end() ? xcb_atom_t{XCB_ATOM_NONE} : found->second;
}

void XConnection::internAtoms(std::initializer_list<std::string_view> names) {
    std::vector<std::pair<std::string, xcb_intern_atom_cookie_t>> pending;
    for (std::string_view name : names) {
        if (m_atoms.contains(std::string(name))) {
            continue;
        }
        // The 0 is only_if_exists: the server creates an atom it does not know yet.
        pending.emplace_back(
            std::string(name),
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.data()));
    }
    // Replies are awaited only after every request is out; waiting inside the loop above would
    // cost a round trip per name.
    for (auto& [name, cookie] : pending) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        if (reply) {
            m_atoms.emplace(std::move(name), reply->atom);
        }
    }
}

xcb_get_property_cookie_t XConnection::requestProperty(xcb_window_t window, xcb_atom_t property,
                                                       xcb_atom_t type,
                                                       std::uint32_t maxLongs) const {
    // The first 0 leaves the property in place after reading. maxLongs counts 4-byte units, so a
    // longer value arrives cut off.
    return xcb_get_property(m_connection, 0, window, property, type, 0, maxLongs);
}

Reply<xcb_get_property_reply_t> XConnection::propertyReply(xcb_get_property_cookie_t cookie) const {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, &error));
    // Owns the error so that it is released; the caller sees only a null reply.
    Reply<xcb_generic_error_t> ownedError(error);
    return reply;
}

std::vector<std::uint32_t> XConnection::values32(const xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->format != 32 || reply->type == XCB_ATOM_NONE) {
        return {};
    }
    // xcb_get_property_value points into the reply, which has no alignment promise beyond 4.
    const auto* data = static_cast<const std::uint8_t*>(
        xcb_get_property_value(const_cast<xcb_get_property_reply_t*>(reply)));
    // The length is in bytes: 12 bytes make 3 values.
    const int length = xcb_get_property_value_length(reply) / 4;
    std::vector<std::uint32_t> values(static_cast<std::size_t>(length));
    if (length > 0) {
        std::memcpy(values.data(), data, values.size() * sizeof(std::uint32_t));
    }
    return values;
}

std::optional<std::string> XConnection::text(const xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->format != 8 || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto* data = static_cast<const char*>(
        xcb_get_property_value(const_cast<xcb_get_property_reply_t*>(reply)));
    // Built from the length, so null bytes inside stay, as between the two parts of WM_CLASS. A
    // present but empty property gives an empty string, not nullopt.
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
}

std::vector<std::uint32_t> XConnection::typed32(xcb_window_t window, xcb_atom_t property,
                                                xcb_atom_t type) const {
    auto reply = propertyReply(requestProperty(window, property, type));
    return values32(reply.get());
}

std::vector<std::uint32_t> XConnection::cardinals(xcb_window_t window, xcb_atom_t property) const {
    return typed32(window, property, XCB_ATOM_CARDINAL);
}

std::vector<xcb_window_t> XConnection::windows(xcb_window_t window, xcb_atom_t property) const {
    return typed32(window, property, XCB_ATOM_WINDOW);
}

std::vector<xcb_atom_t> XConnection::atoms(xcb_window_t window, xcb_atom_t property) const {
    return typed32(window, property, XCB_ATOM_ATOM);
}

std::optional<std::string> XConnection::string(xcb_window_t window, xcb_atom_t property) const {
    auto reply = propertyReply(requestProperty(window, property));
    return text(reply.get());
}

Reply<xcb_generic_event_t> XConnection::nextEvent(
    std::chrono::steady_clock::time_point until) const {
    for (;;) {
        // Polled before the deadline is checked, so a waiting event is returned even when `until`
        // has passed.
        if (Reply<xcb_generic_event_t> event(xcb_poll_for_event(m_connection)); event) {
            return event;
        }
        // Rounded up: 0.4 ms left becomes 1, where rounding down would give 0 and end the wait
        // early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count();
        if (hasError() || left <= 0) {
            return nullptr;
        }
        pollfd entry{fileDescriptor(), POLLIN, 0};
        // A signal, a timeout or readable data all go round the loop again, which recomputes the
        // time left.
        if (::poll(&entry, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
            return nullptr;
        }
    }
}

}  // namespace orvane::x11
