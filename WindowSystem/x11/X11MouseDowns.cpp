// X11MouseDowns.cpp: selecting XI2 raw button presses on the root window and counting them.
#include "WindowSystem/x11/X11MouseDowns.h"

#include <xcb/xinput.h>

namespace orvane::x11 {

// Watches clicks over an X connection of its own. open() connects, makes sure that the server
// speaks XI 2.1 and selects the raw presses on the root window, and each step that fails ends it
// with a SystemError. The extension's opcode found on the way goes into the object, because
// takePresses() needs it to tell these events from others. takePresses() then empties the
// connection's event queue and counts, so a press is counted once.
std::expected<X11MouseDowns, SystemError> X11MouseDowns::open(std::string_view displayName) {
    auto connection = XConnection::open(displayName);
    if (!connection) {
        return std::unexpected(connection.error());
    }
    xcb_connection_t* c = connection->get();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present) {
        return std::unexpected(SystemError{0, "the X server has no X Input Extension"});
    }
    // Raw events reach the root window of every client that asks only from XI 2.1 on.
    const Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 1), nullptr));
    // No reply counts as too old. A server that answers 2.0 is turned away, while 2.1, 2.2 or 3.0
    // pass.
    if (!version || version->major_version < 2 ||
        (version->major_version == 2 && version->minor_version < 1)) {
        return std::unexpected(SystemError{0, "the X server has no X Input Extension 2.1"});
    }
    // The request reads the mask words from directly behind the head, as many as the head's second
    // value says (1), so both must stay together in one struct.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    const Reply<xcb_generic_error_t> refused(xcb_request_check(
        c, xcb_input_xi_select_events_checked(c, connection->root(), 1, &mask.head)));
    if (refused) {
        return std::unexpected(
            SystemError{0, "the X server refused to report button presses (error " +
                               std::to_string(refused->error_code) + ")"});
    }
    return X11MouseDowns(std::move(*connection), extension->major_opcode);
}

int X11MouseDowns::takePresses() {
    int presses = 0;
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection.get())}) {
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC) {
            continue;
        }
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
        // Other extensions may send generic events too, with event numbers of their own; the
        // number means a raw press only once the opcode matches.
        if (generic->extension != m_opcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS) {
            continue;
        }
        const auto* press = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(generic);
        if (press->detail < 4 || press->detail > 7) {
            ++presses;
        }
    }
    return presses;
}

}  // namespace orvane::x11
