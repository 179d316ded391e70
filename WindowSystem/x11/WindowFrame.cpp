// WindowFrame.cpp: reading a window's frame from its geometry and extents, and moving it.
#include "WindowSystem/x11/WindowFrame.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

namespace orvane::x11 {
namespace {

// With NorthWestGravity the position given is that of the window manager's frame, outside its
// decorations. StaticGravity would name the client's own corner, but window managers count the
// border width the client first asked for (which they have since set to zero) into it, and that
// width cannot be read back.
constexpr std::uint32_t northWestGravity = 1;
// _NET_MOVERESIZE_WINDOW data.l[0]: bits 8 to 11 say x, y, width and height are present,
// bits 12 and 13 give the source indication.
constexpr std::uint32_t allFourPresent = 0xFu << 8;
constexpr std::uint32_t sourcePager = 2u << 12;

// Hexadecimal, as X tools print window ids; the longest result, "0x" and eight digits, fits the
// buffer easily.
std::string windowName(xcb_window_t window) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%x", window);
    return buffer;
}

SystemError windowGone(xcb_window_t window) {
    return SystemError{ENOENT, "window " + windowName(window) + " does not exist"};
}

}  // namespace

// A missing property, read as an empty list, thus means no margin rather than an error, which is
// what FrameRequest::collect() relies on.
Extents Extents::fromCardinals(const std::vector<std::uint32_t>& values) {
    if (values.size() != 4) {
        return {};
    }
    return {static_cast<std::int32_t>(values[0]), static_cast<std::int32_t>(values[1]),
            static_cast<std::int32_t>(values[2]), static_cast<std::int32_t>(values[3])};
}

// Each side's net margin is decoration minus shadow, and is negative where the shadow is wider. A
// client at (100, 100) of 800 x 600 with decorations 4, 4, 30, 4 gives (96, 70) and 808 x 634; one
// at (0, 0) of 852 x 652 with only a shadow of 26 all round gives (26, 26) and 800 x 600.
Rect FrameParts::frame() const {
    const double left = decorations.left - shadow.left;
    const double right = decorations.right - shadow.right;
    const double top = decorations.top - shadow.top;
    const double bottom = decorations.bottom - shadow.bottom;
    return {client.x - left, client.y - top, client.width + left + right,
            client.height + top + bottom};
}

// Works on a copy, so the stored client rectangle stays as it was read. The event's corner lies
// outside the border, so the border width is added to reach the client's inside: x 10 with a
// border of 2 puts the client at 12.
Rect FrameParts::frameAt(const xcb_configure_notify_event_t& configured) const {
    FrameParts placed = *this;
    const double border = configured.border_width;
    placed.client = {configured.x + border, configured.y + border,
                     static_cast<double>(configured.width), static_cast<double>(configured.height)};
    return placed.frame();
}

// Must keep the same net margins as frame(), or a moved window would not read back as its target.
// The frame (96, 70) of 808 x 634 with decorations 4, 4, 30, 4 gives back (100, 100) and 800 x
// 600. Nothing is clamped: a target smaller than the margins yields a negative size, which
// sendMoveToFrame() turns down.
Rect FrameParts::clientFor(const Rect& target) const {
    const double left = decorations.left - shadow.left;
    const double right = decorations.right - shadow.right;
    const double top = decorations.top - shadow.top;
    const double bottom = decorations.bottom - shadow.bottom;
    return {target.x + left, target.y + top, target.width - left - right,
            target.height - top - bottom};
}

// Names are interned before the property requests, which need their atoms. None of the four
// replies is waited for here.
FrameRequest FrameRequest::send(XConnection& connection, xcb_window_t window) {
    connection.internAtoms({"_NET_FRAME_EXTENTS", "_GTK_FRAME_EXTENTS"});
    FrameRequest request;
    // Only the size is taken from this reply. Its position is relative to the parent, which a
    // window manager may have replaced with its own frame window, so the position comes from
    // translating the client's (0, 0) to the root.
    request.m_geometry = xcb_get_geometry(connection.get(), window);
    request.m_translate =
        xcb_translate_coordinates(connection.get(), window, connection.root(), 0, 0);
    request.m_decorations = connection.requestProperty(
        window, connection.atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    request.m_shadow = connection.requestProperty(window, connection.atom("_GTK_FRAME_EXTENTS"),
                                                  XCB_ATOM_CARDINAL, 4);
    return request;
}

// All four replies are taken before the first return, so that a vanished window leaves none of
// them queued in xcb.
std::optional<FrameParts> FrameRequest::collect(const XConnection& connection) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection.get(), m_geometry, &error));
    Reply<xcb_generic_error_t> geometryError(error);
    // Cleared so that the second call's owner cannot take hold of the first call's error.
    error = nullptr;
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection.get(), m_translate, &error));
    Reply<xcb_generic_error_t> translateError(error);
    auto decorations = connection.propertyReply(m_decorations);
    auto shadow = connection.propertyReply(m_shadow);
    // Size and position are indispensable; the extents are not, and count as zero when absent.
    if (!geometry || !origin) {
        return std::nullopt;
    }
    FrameParts parts;
    parts.client = {static_cast<double>(origin->dst_x), static_cast<double>(origin->dst_y),
                    static_cast<double>(geometry->width), static_cast<double>(geometry->height)};
    parts.decorations = Extents::fromCardinals(XConnection::values32(decorations.get()));
    parts.shadow = Extents::fromCardinals(XConnection::values32(shadow.get()));
    return parts;
}

std::optional<Rect> readFrame(XConnection& connection, xcb_window_t window) {
    auto parts = FrameRequest::send(connection, window).collect(connection);
    if (!parts) {
        return std::nullopt;
    }
    return parts->frame();
}

MoveResizeSupport MoveResizeSupport::send(XConnection& connection) {
    connection.internAtoms(
        {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_MOVERESIZE_WINDOW"});
    MoveResizeSupport request;
    request.m_check = connection.requestProperty(
        connection.root(), connection.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    request.m_supported = connection.requestProperty(
        connection.root(), connection.atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    // Kept with the cookies because collect() has to look for this same atom in the announced
    // list.
    request.m_moveResize = connection.atom("_NET_MOVERESIZE_WINDOW");
    return request;
}

// Both replies are fetched before either is judged; testing the first one early could leave the
// second queued.
bool MoveResizeSupport::collect(const XConnection& connection) {
    const auto check = connection.propertyReply(m_check);
    const auto supported = XConnection::values32(connection.propertyReply(m_supported).get());
    return !XConnection::values32(check.get()).empty() &&
           std::ranges::find(supported, m_moveResize) != supported.end();
}

// Nothing is sent when the size is refused, so an error here leaves no cookie to check. The
// position needs no such test and may be negative, as for a window partly off the left edge.
std::expected<xcb_void_cookie_t, SystemError> sendMoveToFrame(XConnection& connection,
                                                              xcb_window_t window,
                                                              const FrameParts& parts,
                                                              const Rect& target, bool moveResize,
                                                              bool checked) {
    const Rect client = parts.clientFor(target);
    const long width = std::lround(client.width);
    const long height = std::lround(client.height);
    // The rounded client size is tested, not the target's: a target 20 high under decorations of
    // 30 and 4 comes to -14 and is refused. X window sizes are unsigned 16-bit numbers of at least
    // 1, hence both limits.
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF) {
        return std::unexpected(
            SystemError{EINVAL, "frame too small or too large for window " + windowName(window)});
    }
    const auto x = static_cast<std::int32_t>(std::lround(client.x));
    const auto y = static_cast<std::int32_t>(std::lround(client.y));

    if (moveResize) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = connection.atom("_NET_MOVERESIZE_WINDOW");
        event.data.data32[0] = northWestGravity | allFourPresent | sourcePager;
        // Taking the decorations off again turns the client's corner into that of the window
        // manager's frame, as the gravity requires. With decorations of 4 and a target x of 96,
        // the client is at 100 and 96 is sent. A shadow stays counted: a target x of 100 with a
        // shadow of 26 and no decorations sends 74. Negative values keep their bits through the
        // cast. The size that follows stays the client's.
        event.data.data32[1] = static_cast<std::uint32_t>(x - parts.decorations.left);
        event.data.data32[2] = static_cast<std::uint32_t>(y - parts.decorations.top);
        event.data.data32[3] = static_cast<std::uint32_t>(width);
        event.data.data32[4] = static_cast<std::uint32_t>(height);
        const auto send = checked ? xcb_send_event_checked : xcb_send_event;
        // Sent to the root with the substructure masks, because a window manager listens there;
        // the window itself is only named inside the event.
        return send(connection.get(), 0, connection.root(),
                    XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                    reinterpret_cast<const char*>(&event));
    }
    // Without a window manager the window is a child of the root, so its configured position is
    // its root position.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                    static_cast<std::uint32_t>(width),
                                    static_cast<std::uint32_t>(height)};
    // The server reads the values in the order of the mask bits, so the array has to stay x, y,
    // width, height.
    const auto configure = checked ? xcb_configure_window_checked : xcb_configure_window;
    return configure(connection.get(), window,
                     XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                         XCB_CONFIG_WINDOW_HEIGHT,
                     values);
}

std::expected<void, SystemError> moveToFrame(XConnection& connection, xcb_window_t window,
                                             const Rect& target) {
    // Both sets of requests go out before either is collected, so their replies share one wait.
    auto support = MoveResizeSupport::send(connection);
    auto frame = FrameRequest::send(connection, window);
    // Collected ahead of the test for a vanished window, so that its replies are consumed in that
    // case too.
    const bool moveResize = support.collect(connection);
    const auto parts = frame.collect(connection);
    if (!parts) {
        return std::unexpected(windowGone(window));
    }
    // The request must be a checked one, since xcb_request_check below works only on those.
    const auto cookie = sendMoveToFrame(connection, window, *parts, target, moveResize, true);
    if (!cookie) {
        return std::unexpected(cookie.error());
    }
    // Blocks until the server has dealt with the request; no error means it was accepted.
    Reply<xcb_generic_error_t> error(xcb_request_check(connection.get(), *cookie));
    if (error) {
        return std::unexpected(refused(window, *error));
    }
    return {};
}

SystemError refused(xcb_window_t window, const xcb_generic_error_t& error) {
    if (error.error_code == XCB_WINDOW) {
        return windowGone(window);
    }
    // Code 0, as no errno value is derived from the X error; its number appears only in the text.
    return SystemError{0, "the X server refused to move window " + windowName(window) + " (error " +
                              std::to_string(error.error_code) + ")"};
}

}  // namespace orvane::x11
