// DesktopPicture.cpp: GetImage of the root window into a shared segment, or through the
// connection.
#include "WindowSystem/x11/DesktopPicture.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "WindowSystem/x11/XConnection.h"

namespace orvane::x11 {
namespace {

// The root visual's pixel layout: 32 bits a pixel, 0x..RRGGBB in the host's byte order.
std::expected<const xcb_screen_t*, SystemError> readableScreen(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen) {
        return std::unexpected(SystemError{0, "the X server has no screen"});
    }
    // Depth and storage size are different things: a root of depth 24 is commonly stored in 32
    // bits a pixel, so the size is looked up in the server's format list by depth.
    int bitsPerPixel = 0;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == screen->root_depth) {
            bitsPerPixel = f.data->bits_per_pixel;
        }
    }
    const xcb_visualtype_t* visual = nullptr;
    // The break below leaves only the inner loop; the test of visual here ends the outer one.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem && !visual;
         xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual) {
                visual = v.data;
                break;
            }
        }
    }
    // True when both sides are little-endian or both are big-endian: in the second case both
    // comparisons are false, and so equal.
    const bool hostOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) ==
                           (std::endian::native == std::endian::little);
    if (bitsPerPixel != 32 || !visual || !hostOrder || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0xff00 || visual->blue_mask != 0xff) {
        return std::unexpected(
            SystemError{0, "the screen's pixels are not 32-bit red, green and blue (depth " +
                               std::to_string(screen->root_depth) + ")"});
    }
    return screen;
}

}  // namespace

DesktopPicture::DesktopPicture(xcb_connection_t* connection) : m_connection(connection) {}

// Leaves the source with no segment and no mapping, so its destructor detaches nothing that now
// belongs to this object. Pixels handed out earlier stay valid, since neither the mapping nor the
// vector's buffer changes its address.
DesktopPicture::DesktopPicture(DesktopPicture&& other) noexcept
    : m_connection(other.m_connection),
      m_sharable(other.m_sharable),
      m_shmId(std::exchange(other.m_shmId, -1)),
      m_segment(std::exchange(other.m_segment, 0)),
      m_shared(std::exchange(other.m_shared, nullptr)),
      m_sharedBytes(std::exchange(other.m_sharedBytes, 0)),
      m_copied(std::move(other.m_copied)) {}

DesktopPicture::~DesktopPicture() {
    unshare();
}

// Gives up the segment on the server's side, then on this one. The detach request needs a working
// connection, while the local mapping is released in either case. No IPC_RMID is needed here,
// because share() has already marked the segment for removal.
void DesktopPicture::unshare() {
    if (m_segment != 0 && xcb_connection_has_error(m_connection) == 0) {
        xcb_shm_detach(m_connection, m_segment);
        xcb_flush(m_connection);
    }
    if (m_shared) {
        shmdt(m_shared);
    }
    m_segment = 0;
    m_shared = nullptr;
    m_sharedBytes = 0;
    m_shmId = -1;
}

bool DesktopPicture::share(std::size_t bytes) {
    // A larger segment serves smaller pictures: one made for 1440 x 900 holds 5,184,000 bytes, and
    // 800 x 600 needs 1,920,000. take() refuses empty rectangles first, so bytes is above zero
    // here and a missing segment, with size 0, does not pass.
    if (m_sharedBytes >= bytes) {
        return true;
    }
    unshare();
    if (!m_sharable) {
        return false;
    }
    // The reply belongs to xcb's own cache and must not be freed, hence the plain pointer instead
    // of a Reply.
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(m_connection, &xcb_shm_id);
    if (!extension || !extension->present) {
        m_sharable = false;
        return false;
    }
    // Removed once both sides have attached it, so it goes away with this process whatever
    // happens.
    m_shmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    // A failure here or in shmat() leaves m_sharable true, so the next picture tries again; a
    // missing extension or a refused attach ends the attempts for good.
    if (m_shmId < 0) {
        return false;
    }
    void* memory = shmat(m_shmId, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(m_shmId, IPC_RMID, nullptr);
        m_shmId = -1;
        return false;
    }
    m_shared = static_cast<std::uint8_t*>(memory);
    m_segment = xcb_generate_id(m_connection);
    // The checked request waits for the server's answer. The segment is thus attached there before
    // the next line marks it for removal; otherwise the server could come too late to find it.
    const Reply<xcb_generic_error_t> refused(xcb_request_check(
        m_connection, xcb_shm_attach_checked(m_connection, m_segment, std::uint32_t(m_shmId), 0)));
    shmctl(m_shmId, IPC_RMID, nullptr);
    if (refused) {
        // The server runs elsewhere, or in another IPC namespace: it cannot share memory here.
        m_segment = 0;
        // With the segment id already zero this sends no detach for something the server never
        // attached, and only unmaps the local memory.
        unshare();
        m_sharable = false;
        return false;
    }
    // Set last, so that after any failure above the size stays 0 and the next call does not take
    // the segment for usable.
    m_sharedBytes = bytes;
    return true;
}

std::expected<DesktopPicture::Pixels, SystemError> DesktopPicture::take(int x, int y, int width,
                                                                        int height) {
    // The upper limit keeps both sizes within the protocol's 16-bit fields, so the casts below
    // lose nothing.
    if (width <= 0 || height <= 0 || width > 0x7fff || height > 0x7fff) {
        return std::unexpected(SystemError{0, "the picture's rectangle is empty or too large"});
    }
    if (!m_connection || xcb_connection_has_error(m_connection) != 0) {
        return std::unexpected(SystemError{0, "the connection to the X server has failed"});
    }
    const auto screen = readableScreen(m_connection);
    if (!screen) {
        return std::unexpected(screen.error());
    }
    const xcb_window_t root = (*screen)->root;
    // Four bytes a pixel and no padding between rows, which readableScreen() has made sure of by
    // accepting 32-bit pixels only: 1440 pixels give 5760 bytes.
    const auto stride = std::size_t(width) * 4;
    const std::size_t bytes = stride * std::size_t(height);
    const auto x16 = std::int16_t(x);
    const auto y16 = std::int16_t(y);
    const auto w16 = std::uint16_t(width);
    const auto h16 = std::uint16_t(height);
    xcb_generic_error_t* error = nullptr;
    // The segment may be larger than this picture. The image starts at offset 0 with rows of this
    // picture's stride, and what lies behind it is left over from earlier ones.
    if (share(bytes)) {
        const Reply<xcb_shm_get_image_reply_t> image(
            xcb_shm_get_image_reply(m_connection,
                                    xcb_shm_get_image(m_connection, root, x16, y16, w16, h16, ~0u,
                                                      XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0),
                                    &error));
        if (image) {
            return Pixels{m_shared, width, height, int(stride)};
        }
    } else {
        const Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x16, y16, w16, h16, ~0u),
            &error));
        // The copy below reads exactly this many bytes, so a shorter reply must be turned away
        // first.
        if (image && std::size_t(xcb_get_image_data_length(image.get())) >= bytes) {
            const std::uint8_t* data = xcb_get_image_data(image.get());
            m_copied.assign(data, data + bytes);
            return Pixels{m_copied.data(), width, height, int(stride)};
        }
    }
    // Takes ownership of the error that xcb allocated. It is still null when the connection broke
    // or the reply was too short, and the message then says error 0.
    const Reply<xcb_generic_error_t> refused(error);
    return std::unexpected(SystemError{0, "the X server gave no picture of the screen (error " +
                                              std::to_string(refused ? refused->error_code : 0) +
                                              ")"});
}

}  // namespace orvane::x11
