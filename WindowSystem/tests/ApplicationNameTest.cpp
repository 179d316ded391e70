// ApplicationNameTest.cpp: the application name taken from WM_CLASS replies.
#include "WindowSystem/x11/ApplicationName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orvane::x11 {
namespace {

// A GetProperty reply as the server sends it: the fixed part, then the value.
std::vector<std::uint8_t> reply(const std::string& value, std::uint8_t format = 8,
                                xcb_atom_t type = XCB_ATOM_STRING) {
    std::vector<std::uint8_t> bytes(sizeof(xcb_get_property_reply_t) + value.size());
    auto* header = reinterpret_cast<xcb_get_property_reply_t*>(bytes.data());
    header->response_type = 1;
    header->format = format;
    header->type = type;
    // The length counts units of the format, not bytes: eight bytes at format 32 give 2. An empty
    // value gives 0 at either.
    header->value_len = static_cast<std::uint32_t>(format == 8 ? value.size() : value.size() / 4);
    std::memcpy(bytes.data() + sizeof(xcb_get_property_reply_t), value.data(), value.size());
    return bytes;
}

// Returns an owned string, so the reply may be a temporary that ends with the caller's expression.
std::string nameOf(const std::vector<std::uint8_t>& bytes) {
    return applicationName(reinterpret_cast<const xcb_get_property_reply_t*>(bytes.data()));
}

TEST(ApplicationNameTest, TakesTheClassPartAsUtf8) {
    struct Case {
        std::string wmClass;
        std::string name;
    };
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs: the first value is 12 bytes long, where a plain
    // literal would end at "xterm". The literals are split after \xAB because the "de" that
    // follows would be read as more hex digits.
    const Case cases[] = {
        {"xterm\0XTerm\0"s, "XTerm"},
        {"xclock\0XClock"s, "XClock"},
        {"only-instance\0"s, "only-instance"},
        {"instance\0\0"s, "instance"},
        {"\0\0"s, ""},
        {"caf\xE9\0Caf\xE9 \xAB"
         "deux\xBB\0"s,
         "Caf\xC3\xA9 \xC2\xAB"
         "deux\xC2\xBB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameOf(reply(c.wmClass)), c.name);
    }
}

TEST(ApplicationNameTest, IsEmptyWithoutAUsableProperty) {
    EXPECT_EQ(applicationName(nullptr), "");
    // Format 0 and type None are the server's answer for a property that is not set.
    EXPECT_EQ(nameOf(reply("", 0, XCB_ATOM_NONE)), "");
    // Two 32-bit numbers whose bytes happen to be letters must not pass for a name.
    EXPECT_EQ(nameOf(reply("abcdefgh", 32, XCB_ATOM_CARDINAL)), "");
}

}  // namespace
}  // namespace orvane::x11
