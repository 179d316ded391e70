// Unicode.h: UTF-8 and UTF-16, the encodings of the session bus and of the instance socket.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::client {

// `text` in UTF-16; none when it is not well-formed UTF-8 (a stray byte, an overlong form, a
// surrogate, a value past U+10FFFF).
[[nodiscard]] std::optional<std::u16string> utf16(std::string_view text);

// `text` in UTF-8; a surrogate without its pair becomes U+FFFD.
[[nodiscard]] std::string utf8(std::u16string_view text);

}  // namespace orvane::client
