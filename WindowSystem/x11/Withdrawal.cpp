// Withdrawal.cpp: the window's frame found through the tree, their unmap events, and the active
// window asked for again.
#include "WindowSystem/x11/Withdrawal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::x11 {
namespace {

// No reply, as when the window was destroyed in the meantime, counts as not mapped. A window that
// is mapped under an unmapped ancestor has the state "unviewable" and still counts as mapped.
bool mapped(xcb_connection_t* c, xcb_get_window_attributes_cookie_t cookie) {
    const Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, cookie, nullptr));
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

}  // namespace

std::expected<Withdrawal, SystemError> Withdrawal::begin(xcb_window_t window) {
    auto connection = XConnection::open();
    if (!connection) {
        return std::unexpected(connection.error());
    }
    xcb_connection_t* c = connection->get();
    // Asked for before anything else, while the caller has not yet hidden the window, since hiding
    // it may move the focus. The reply is collected further down, so the request costs no wait of
    // its own.
    const auto active = connection->requestProperty(
        connection->root(), connection->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    // The frame is the ancestor the root holds; a window manager may nest the window deeper.
    xcb_window_t frame = window;
    // Climbs one parent per round trip. With root > A > B > window, `frame` goes from the window
    // to B to A and stops there, because A's parent is the root. An unframed window stops in the
    // first round and is its own frame.
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
        if (!tree) {
            return std::unexpected(
                SystemError{0, "window " + std::to_string(window) + " does not exist"});
        }
        if (tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root) {
            break;
        }
        frame = tree->parent;
    }
    // Selected before the states are read, so that a change after the read is reported.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The mask belongs to this connection alone, so the events that the window's owner selected on
    // its own connection are not affected.
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    if (frame != window) {
        xcb_change_window_attributes(c, frame, XCB_CW_EVENT_MASK, &mask);
    }
    const auto windowState = xcb_get_window_attributes(c, window);
    const auto frameState = xcb_get_window_attributes(c, frame);
    const bool shown = mapped(c, windowState);
    // False for an unframed window, so that waitUntilOutOfSight() then depends on `m_shown` alone.
    const bool frameShown = frame != window && mapped(c, frameState);
    const std::vector<std::uint32_t> activeValues =
        XConnection::values32(connection->propertyReply(active).get());
    const xcb_window_t activeBefore =
        activeValues.empty() ? xcb_window_t{XCB_WINDOW_NONE} : xcb_window_t{activeValues.front()};
    return Withdrawal(std::move(*connection), window, frame, shown, frameShown, activeBefore);
}

Withdrawal::Withdrawal(XConnection connection, xcb_window_t window, xcb_window_t frame, bool shown,
                       bool frameShown, xcb_window_t active)
    : m_connection(std::move(connection)),
      m_window(window),
      m_frame(frame),
      m_shown(shown),
      m_frameShown(frameShown),
      m_active(active) {}

// The condition is tested before an event is read, so a window that is already unmapped returns
// true at once, even with a deadline in the past.
bool Withdrawal::waitUntilOutOfSight(std::chrono::steady_clock::time_point deadline) {
    return waitUntil([this] { return !m_shown && !m_frameShown; }, deadline);
}

// Each event read is folded into `m_shown` and `m_frameShown`, and the condition is tested again
// after it. The two flags outlive the call, so a later wait goes on from the state this one
// reached.
bool Withdrawal::waitUntil(const std::function<bool()>& condition,
                           std::chrono::steady_clock::time_point deadline) {
    while (!condition()) {
        const Reply<xcb_generic_event_t> event = m_connection.nextEvent(deadline);
        if (!event) {
            return false;
        }
        xcb_window_t changed = XCB_WINDOW_NONE;
        bool shown = false;
        // The top bit marks an event that another client sent with SendEvent; masking it off lets
        // both kinds match. For example, 0x92 & 0x7f is 18, XCB_UNMAP_NOTIFY.
        switch (event->response_type & 0x7f) {
            case XCB_UNMAP_NOTIFY:
                changed = reinterpret_cast<const xcb_unmap_notify_event_t*>(event.get())->window;
                break;
            // A destroyed window sends no more map events, so it counts as out of sight: `shown`
            // stays false, as for an unmap.
            case XCB_DESTROY_NOTIFY:
                changed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window;
                break;
            case XCB_MAP_NOTIFY:
                changed = reinterpret_cast<const xcb_map_notify_event_t*>(event.get())->window;
                shown = true;
                break;
            default:
                break;
        }
        // Events of other kinds leave `changed` at XCB_WINDOW_NONE and alter neither flag.
        if (changed == m_window) {
            m_shown = shown;
        } else if (changed == m_frame && m_frame != m_window) {
            m_frameShown = shown;
        }
    }
    return true;
}

// Relies on an earlier waitUntilOutOfSight() having read the unmap event. Until that is read,
// `m_shown` still holds the value from begin(), and the wait below would end before the window has
// returned.
void Withdrawal::giveFocusBack(std::chrono::steady_clock::time_point deadline) {
    if (m_active == XCB_WINDOW_NONE) {
        return;
    }
    // The window manager maps the window as it takes it on again, and may focus it then: the
    // request comes after that.
    waitUntil([this] { return m_shown; }, deadline);
    // Source 2: a pager's request, which window managers grant whatever the time.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_active;
    message.type = m_connection.atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root with both substructure masks, as EWMH asks, so that it reaches the window
    // manager, which is the client that selects them there.
    xcb_send_event(m_connection.get(), 0, m_connection.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // No reply is awaited after this, so without the flush the request could stay in xcb's output
    // buffer.
    m_connection.flush();
}

}  // namespace orvane::x11
