// Compositor.cpp: the owner of the compositing manager's selection.
#include "WindowSystem/x11/Compositor.h"

#include <cstdlib>
#include <string>

#include "WindowSystem/x11/XConnection.h"

namespace orvane::x11 {

// Looks for an owner of the screen's compositing selection, in two blocking round trips: one for
// the selection's atom, one for its owner. A missing reply to either counts as no compositor.
bool hasCompositor(xcb_connection_t* connection, int screen) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        return false;
    }
    if (screen < 0) {
        screen = 0;
        char* host = nullptr;
        int display = 0;
        if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
            screen = 0;
        }
        // xcb_parse_display() allocates the host name and leaves freeing it to the caller.
        std::free(host);
    }
    // Each screen has a selection of its own: screen 0 gives _NET_WM_CM_S0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    if (!atom) {
        return false;
    }
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace orvane::x11
