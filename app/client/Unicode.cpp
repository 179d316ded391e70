// Unicode.cpp: converting between UTF-8 and UTF-16.
#include "app/client/Unicode.h"

namespace orvane::client {

namespace {

// Converts text between UTF-8 and UTF-16 one code point at a time, with a char32_t as the step
// between. The two directions treat bad input differently: utf16 gives up the whole text at the
// first malformed sequence, while utf8 puts U+FFFD in place of an unpaired surrogate and goes on.
constexpr char32_t replacement = 0xFFFD;

bool isSurrogate(char32_t value) {
    return value >= 0xD800 && value <= 0xDFFF;
}

// Expects a value up to U+10FFFF that is no surrogate; neither is checked here. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t value) {
    const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (value < 0x80) {
        put(value);
    } else if (value < 0x800) {
        put(0xC0 | (value >> 6));
        put(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        put(0xE0 | (value >> 12));
        put(0x80 | ((value >> 6) & 0x3F));
        put(0x80 | (value & 0x3F));
    } else {
        put(0xF0 | (value >> 18));
        put(0x80 | ((value >> 12) & 0x3F));
        put(0x80 | ((value >> 6) & 0x3F));
        put(0x80 | (value & 0x3F));
    }
}

}  // namespace

std::optional<std::u16string> utf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: a sequence never gives more UTF-16 units than it has bytes (four bytes
    // give two units).
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        char32_t value = lead;
        // The smallest code point that needs this length; a lower result is an overlong form, as
        // C0 80, which decodes to 0.
        char32_t least = 0;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                length = 2;
                value = lead & 0x1Fu;
                least = 0x80;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3;
                value = lead & 0x0Fu;
                least = 0x800;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4;
                value = lead & 0x07u;
                least = 0x10000;
            } else {
                return std::nullopt;
            }
            // Must come before the continuation bytes are read, as the text may end inside a
            // sequence.
            if (text.size() - at < length) {
                return std::nullopt;
            }
            for (std::size_t i = 1; i < length; ++i) {
                const auto next = static_cast<unsigned char>(text[at + i]);
                if ((next & 0xC0) != 0x80) {
                    return std::nullopt;
                }
                value = (value << 6) | (next & 0x3Fu);
            }
            if (value < least || value > 0x10FFFF || isSurrogate(value)) {
                return std::nullopt;
            }
        }
        if (value >= 0x10000) {
            // U+1F600 leaves 0xF600 here, whose upper ten bits give D83D and lower ten DE00.
            value -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(value));
        }
        at += length;
    }
    return out;
}

std::string utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t unit = text[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00));
            // The low surrogate was used up with the high one; without this step it would be met
            // again as unpaired.
            ++at;
        } else {
            appendUtf8(out, isSurrogate(unit) ? replacement : unit);
        }
    }
    return out;
}

}  // namespace orvane::client
