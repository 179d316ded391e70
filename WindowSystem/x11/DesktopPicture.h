// DesktopPicture.h: what the screen shows in one rectangle, read from the X server into memory
// it shares with this process.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <expected>
#include <vector>

#include "model/SystemError.h"

namespace orvane::x11 {

// A picture of the root window's pixels, windows included, in one rectangle of the screen. The
// X server writes it straight into a shared memory segment (MIT-SHM), which is kept for the next
// picture and grown when a larger one is asked for; where the server cannot share memory with
// this process (a remote display) the pixels come through the connection instead. The pixels
// stay valid until the next picture or the object's end. Only screens of 32 bits per pixel with
// 8-bit red, green and blue, in an image byte order that is this host's, are read: each pixel is
// a word 0x..RRGGBB, its top byte unused. Main thread only, like the connection it is given,
// which must outlive it.
//
//   DesktopPicture picture(connection);
//   if (auto pixels = picture.take(0, 0, 1440, 900)) { use(pixels->data, pixels->bytesPerLine); }
class DesktopPicture {
public:
    struct Pixels {
        const std::uint8_t* data = nullptr;
        int width = 0;
        int height = 0;
        int bytesPerLine = 0;
    };

    explicit DesktopPicture(xcb_connection_t* connection);
    DesktopPicture(DesktopPicture&& other) noexcept;
    DesktopPicture& operator=(DesktopPicture&&) = delete;
    DesktopPicture(const DesktopPicture&) = delete;
    DesktopPicture& operator=(const DesktopPicture&) = delete;
    ~DesktopPicture();

    // The pixels of the rectangle at (x, y) of width × height in root coordinates, which must lie
    // on the screen. A SystemError for an empty rectangle, one the server refuses (outside the
    // screen), a screen of another pixel format, or a failed connection.
    [[nodiscard]] std::expected<Pixels, SystemError> take(int x, int y, int width, int height);

private:
    // A shared segment of at least `bytes`, attached on both sides; false where none can be had.
    bool share(std::size_t bytes);
    void unshare();

    xcb_connection_t* m_connection;
    bool m_sharable = true;
    int m_shmId = -1;
    std::uint32_t m_segment = 0;
    std::uint8_t* m_shared = nullptr;
    std::size_t m_sharedBytes = 0;
    // The pixels read through the connection, where no memory is shared.
    std::vector<std::uint8_t> m_copied;
};

}  // namespace orvane::x11
