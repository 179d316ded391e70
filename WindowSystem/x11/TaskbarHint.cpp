// TaskbarHint.cpp: the skip-taskbar and skip-pager states of an unmapped window.
#include "WindowSystem/x11/TaskbarHint.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orvane::x11 {

namespace {

// Waits for the server, one round trip a call. The second argument 0 lets the server create an
// unknown name, so XCB_ATOM_NONE comes back only when there is no reply.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

void hideFromTaskbar(xcb_connection_t* connection, std::uint32_t window) {
    if (connection == nullptr || window == XCB_WINDOW_NONE) {
        return;
    }
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skips{internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                          internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // All three atoms are needed before the property is touched, so a failed lookup leaves the
    // window as it was rather than with one state of the two.
    if (state == XCB_ATOM_NONE || skips[0] == XCB_ATOM_NONE || skips[1] == XCB_ATOM_NONE) {
        return;
    }
    // Append only what is missing, so that opening the window again adds nothing twice.
    const auto cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A window without the property still gets a reply, with a value of length zero; with no reply
    // at all the pointer is null and the count 0. Either way the search below runs over an empty
    // range and both states are appended.
    const auto* present =
        reply ? static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get())) : nullptr;
    // The length is in bytes and an atom in the property takes four, so 8 bytes mean two atoms.
    const int count = reply ? xcb_get_property_value_length(reply.get()) / 4 : 0;
    for (const xcb_atom_t skip : skips) {
        if (std::find(present, present + count, skip) == present + count) {
            xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32,
                                1, &skip);
        }
    }
    // The appends may still sit in xcb's output buffer; flushing sends them now, as the states
    // have to be on the window before it is mapped.
    xcb_flush(connection);
}

}  // namespace orvane::x11
