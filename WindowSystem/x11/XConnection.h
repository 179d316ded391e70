// XConnection.h: one owned xcb connection, its atom cache and typed property reads.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/SystemError.h"

namespace orvane::x11 {

// Frees what xcb allocated with malloc: replies, errors and events.
struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};

// An owned xcb reply, error or event: Reply<xcb_get_geometry_reply_t>.
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// An xcb connection to one X display, closed when the object goes away. Movable, not copyable.
// Not thread-safe: one connection belongs to one thread (the reader's and the registrar's to
// the main thread, the mover's to its worker).
//
// Usage:
//   auto connection = XConnection::open();            // $DISPLAY
//   if (!connection) { report(connection.error()); }
//   auto names = connection->windows(connection->root(), connection->atom("_NET_CLIENT_LIST"));
class XConnection {
public:
    // Connects to the display named `displayName` (":1" and the like), or to $DISPLAY when it is
    // empty, and uses that display's default screen. Returns a SystemError (code 0, a
    // description naming the display) when no connection can be made or the display has no
    // screen.
    [[nodiscard]] static std::expected<XConnection, SystemError> open(
        std::string_view displayName = {});

    XConnection(XConnection&& other) noexcept;
    XConnection& operator=(XConnection&& other) noexcept;
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection();

    // The raw connection, for requests this class does not wrap. Never null.
    [[nodiscard]] xcb_connection_t* get() const { return m_connection; }
    // The default screen's root window and the screen itself.
    [[nodiscard]] xcb_window_t root() const { return m_screen->root; }
    [[nodiscard]] const xcb_screen_t& screen() const { return *m_screen; }
    // The connection's socket, for an event loop that waits until it is readable.
    [[nodiscard]] int fileDescriptor() const;
    // Whether the server has closed the connection or a protocol failure broke it.
    [[nodiscard]] bool hasError() const;
    // Sends every buffered request.
    void flush() const;
    // The next event, waiting for one until `until` on the steady clock; null once that has
    // passed or the connection has failed.
    [[nodiscard]] Reply<xcb_generic_event_t> nextEvent(
        std::chrono::steady_clock::time_point until) const;

    // The atom named `name`, interned once and then cached. XCB_ATOM_NONE when the server
    // refuses (the connection has failed).
    [[nodiscard]] xcb_atom_t atom(std::string_view name);
    // Interns several atoms with one round trip: every request is sent before any reply is read.
    void internAtoms(std::initializer_list<std::string_view> names);

    // Sends a GetProperty request for up to `maxLongs` 32-bit units of the property; `type` is
    // the required type, or XCB_GET_PROPERTY_TYPE_ANY. Collect it with propertyReply().
    [[nodiscard]] xcb_get_property_cookie_t requestProperty(
        xcb_window_t window, xcb_atom_t property, xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY,
        std::uint32_t maxLongs = 4096) const;
    // The reply to requestProperty(); null when the request failed (the window is gone).
    [[nodiscard]] Reply<xcb_get_property_reply_t> propertyReply(
        xcb_get_property_cookie_t cookie) const;

    // The values of a 32-bit property (CARDINAL, WINDOW, ATOM); empty when the reply is null,
    // the property is absent or its format is not 32.
    [[nodiscard]] static std::vector<std::uint32_t> values32(const xcb_get_property_reply_t* reply);
    // The bytes of an 8-bit property (STRING, UTF8_STRING); none when the reply is null, the
    // property is absent or its format is not 8.
    [[nodiscard]] static std::optional<std::string> text(const xcb_get_property_reply_t* reply);

    // Synchronous reads of one property of one window, for code that needs a single value.
    // CARDINAL values; empty when absent.
    [[nodiscard]] std::vector<std::uint32_t> cardinals(xcb_window_t window,
                                                       xcb_atom_t property) const;
    // WINDOW values; empty when absent.
    [[nodiscard]] std::vector<xcb_window_t> windows(xcb_window_t window, xcb_atom_t property) const;
    // ATOM values; empty when absent.
    [[nodiscard]] std::vector<xcb_atom_t> atoms(xcb_window_t window, xcb_atom_t property) const;
    // An 8-bit text of any type (UTF8_STRING, STRING); none when absent.
    [[nodiscard]] std::optional<std::string> string(xcb_window_t window, xcb_atom_t property) const;

private:
    XConnection(xcb_connection_t* connection, const xcb_screen_t* screen);
    std::vector<std::uint32_t> typed32(xcb_window_t window, xcb_atom_t property,
                                       xcb_atom_t type) const;

    xcb_connection_t* m_connection = nullptr;
    const xcb_screen_t* m_screen = nullptr;
    std::unordered_map<std::string, xcb_atom_t> m_atoms;
};

}  // namespace orvane::x11
