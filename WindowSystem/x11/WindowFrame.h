// WindowFrame.h: a client window's frame as Orvane reports it, and moving a window to a frame.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "WindowSystem/x11/XConnection.h"
#include "model/Geometry.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// Widths of the four sides of a margin around a window, as EWMH lists them: left, right, top,
// bottom (the order of _NET_FRAME_EXTENTS and _GTK_FRAME_EXTENTS).
struct Extents {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;

    // The extents in a property's four CARDINALs; all zero unless there are exactly four.
    [[nodiscard]] static Extents fromCardinals(const std::vector<std::uint32_t>& values);

    friend bool operator==(const Extents&, const Extents&) = default;
};

// What the frame of one client window is made of.
struct FrameParts {
    // The client window's inside, its origin translated to root coordinates.
    Rect client;
    // The window manager's decorations (_NET_FRAME_EXTENTS), zero when undecorated.
    Extents decorations;
    // The invisible margin a client-side decorated window draws around itself
    // (_GTK_FRAME_EXTENTS), zero for most windows.
    Extents shadow;

    // The frame the reader reports: the client grown by the decorations and shrunk by the
    // shadow, so that it matches what the user sees as the window, edge to edge.
    [[nodiscard]] Rect frame() const;
    // The client rectangle that gives `frame` with these decorations and shadow: the exact
    // inverse of frame(), so a window configured to clientFor(T) reads back as T.
    [[nodiscard]] Rect clientFor(const Rect& frame) const;
    // The frame these decorations and shadow make around the client as `configured` places it:
    // a ConfigureNotify the window manager sent itself, whose corner (ICCCM 4.1.5) is the
    // outer corner of the client's border in root coordinates.
    [[nodiscard]] Rect frameAt(const xcb_configure_notify_event_t& configured) const;
};

// The requests that read one window's FrameParts, sent together so that many windows can be
// read in one round trip: send() for every window first, then collect() each.
//
// REQUIRES: collect() is called exactly once for every send(), on the same connection, or the
// replies stay queued in xcb.
class FrameRequest {
public:
    // Sends the geometry, translation and both extents requests for `window`.
    static FrameRequest send(XConnection& connection, xcb_window_t window);
    // The window's parts; none when the window no longer exists.
    [[nodiscard]] std::optional<FrameParts> collect(const XConnection& connection);

private:
    xcb_get_geometry_cookie_t m_geometry{};
    xcb_translate_coordinates_cookie_t m_translate{};
    xcb_get_property_cookie_t m_decorations{};
    xcb_get_property_cookie_t m_shadow{};
};

// The frame of `window` in root coordinates (points are pixels on X11), decorations included and
// the shadow margin excluded; none when the window does not exist.
[[nodiscard]] std::optional<Rect> readFrame(XConnection& connection, xcb_window_t window);

// Whether the window manager carries out _NET_MOVERESIZE_WINDOW: one runs (the root's
// _NET_SUPPORTING_WM_CHECK names its window) and announces it in _NET_SUPPORTED. Read with
// requests sent together with others: send() first, collect() once, on the same connection.
class MoveResizeSupport {
public:
    static MoveResizeSupport send(XConnection& connection);
    [[nodiscard]] bool collect(const XConnection& connection);

private:
    xcb_get_property_cookie_t m_check{};
    xcb_get_property_cookie_t m_supported{};
    xcb_atom_t m_moveResize = XCB_ATOM_NONE;
};

// Sends the request that moves and resizes `window`, whose frame is made of `parts`, so that
// its frame (as readFrame() reports it) becomes `target`, and returns its cookie without
// waiting for the server. With `moveResize` (MoveResizeSupport) it is a _NET_MOVERESIZE_WINDOW
// client message to the root window ("the Window Manager MUST use the gravity and position ...
// as if the client had sent a ConfigureRequest"), with NorthWestGravity, so that x and y give the
// top-left corner of the decorations, and source indication 2 (a pager or tool acting for the
// user); without, it configures the window directly. The size is the client size the
// decorations and shadow need; a window with size hints may end up another size. `checked`:
// the server's refusal is kept for xcb_request_check; otherwise it arrives as an error event.
// The window manager carries the move out later.
//
// A target narrower or lower than the decorations is refused at once (a SystemError with code
// EINVAL).
[[nodiscard]] std::expected<xcb_void_cookie_t, SystemError> sendMoveToFrame(
    XConnection& connection, xcb_window_t window, const FrameParts& parts, const Rect& target,
    bool moveResize, bool checked);

// Reads the window's frame and the window manager's support, then moves the window as
// sendMoveToFrame() does and waits for the server to accept the request (not for the window
// manager to carry it out). Returns a SystemError when the window does not exist (code ENOENT),
// the request is refused, or the target is too small (code EINVAL).
[[nodiscard]] std::expected<void, SystemError> moveToFrame(XConnection& connection,
                                                           xcb_window_t window, const Rect& target);

// What the X server's refusal of a move of `window` means: the window is gone (code ENOENT) for
// a BadWindow error, a refusal naming the error's code otherwise.
[[nodiscard]] SystemError refused(xcb_window_t window, const xcb_generic_error_t& error);

}  // namespace orvane::x11
