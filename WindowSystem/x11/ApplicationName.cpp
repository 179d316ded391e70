// ApplicationName.cpp: WM_CLASS read and turned from Latin-1 into UTF-8.
#include "WindowSystem/x11/ApplicationName.h"

#include <string_view>

namespace orvane::x11 {
namespace {

// Picks an application name out of a WM_CLASS reply and converts it to UTF-8. Sending the request
// and reading the reply are separate steps, and the overload that takes a window joins them for a
// single lookup.
std::string utf8FromLatin1(std::string_view latin1) {
    std::string text;
    text.reserve(latin1.size());
    for (char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // Bytes from 0x80 up become two: 0xE9 (é) gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
            // 0xA9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

}  // namespace

std::string applicationName(const xcb_get_property_reply_t* wmClass) {
    const auto value = XConnection::text(wmClass);
    if (!value) {
        return {};
    }
    // "instance\0class\0"; either part may be missing or empty.
    const std::string_view both(*value);
    // Without a null byte this is npos, and the whole value counts as the instance.
    const std::size_t end = both.find('\0');
    const std::string_view instance = both.substr(0, end);
    std::string_view className;
    if (end != std::string_view::npos) {
        // A null byte at the very end makes end + 1 equal the size, which substr() accepts: the
        // class is empty and the instance is used.
        className = both.substr(end + 1);
        className = className.substr(0, className.find('\0'));
    }
    return utf8FromLatin1(className.empty() ? instance : className);
}

xcb_get_property_cookie_t requestApplicationName(const XConnection& connection,
                                                 xcb_window_t window) {
    return connection.requestProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
}

std::string applicationName(const XConnection& connection, xcb_window_t window) {
    return applicationName(
        connection.propertyReply(requestApplicationName(connection, window)).get());
}

}  // namespace orvane::x11
