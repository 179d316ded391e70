// WindowOwner.cpp: X-Resource's client ids, and the stand-in where they name no process.
#include "WindowSystem/x11/WindowOwner.h"

#include <bit>

namespace orvane::x11 {

WindowOwner WindowOwner::ask(XConnection& connection, xcb_window_t window) {
    WindowOwner owner;
    owner.m_window = window;
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection.get(), &xcb_res_id);
    if (extension != nullptr && extension->present) {
        // The window's id stands for its client.
        const xcb_res_client_id_spec_t query{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        owner.m_cookie = xcb_res_query_client_ids(connection.get(), 1, &query);
    }
    return owner;
}

std::int32_t WindowOwner::collect(XConnection& connection) {
    if (m_cookie) {
        Reply<xcb_res_query_client_ids_reply_t> reply(
            xcb_res_query_client_ids_reply(connection.get(), *m_cookie, nullptr));
        if (reply) {
            for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
                 xcb_res_client_id_value_next(&ids)) {
                // The value is read only when the entry is of the process id kind and holds at
                // least one word.
                if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 &&
                    xcb_res_client_id_value_value_length(ids.data) >= 1) {
                    const std::uint32_t pid = *xcb_res_client_id_value_value(ids.data);
                    // Zero and anything beyond a signed 32-bit number are passed over, so a
                    // positive result is an id the server gave.
                    if (pid > 0 && pid <= 0x7FFFFFFF) {
                        return static_cast<std::int32_t>(pid);
                    }
                }
            }
        }
    }
    return standIn(m_window, xcb_get_setup(connection.get())->resource_id_mask);
}

void WindowOwner::discard(XConnection& connection) {
    if (m_cookie) {
        xcb_discard_reply(connection.get(), m_cookie->sequence);
        // Emptied so that a later collect() does not wait for the dropped reply.
        m_cookie.reset();
    }
}

// Gives one negative number per client, so windows of the same client still group together and no
// result can be mistaken for a process id. With a mask of 0x1FFFFF the shift is 21, and window
// 0x2400007 belongs to client 18, giving -19.
std::int32_t WindowOwner::standIn(xcb_window_t window, std::uint32_t resourceMask) {
    // A client's ids share the bits above the mask, which the server gives each client alone.
    const int shift = std::countr_one(resourceMask);
    const auto client = static_cast<std::int32_t>((window & ~resourceMask) >> shift);
    // The extra -1 keeps client 0 from yielding 0.
    return -1 - client;
}

}  // namespace orvane::x11
