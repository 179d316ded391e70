// Uuid.h: a 128-bit universally unique identifier, random version 4.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// An identifier of 16 bytes. Written as 36 upper-case characters
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"); parsed in either case.
class Uuid {
public:
    // The nil identifier, all zero bytes. Real identifiers come from random() or parse().
    constexpr Uuid() = default;
    constexpr explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : m_bytes(bytes) {}

    // A fresh random version-4 identifier (RFC 9562, section 5.4).
    [[nodiscard]] static Uuid random();

    // The identifier written as 8-4-4-4-12 hexadecimal digits in either case; none for any other
    // text (wrong length, misplaced hyphens, braces, non-hex digits).
    [[nodiscard]] static std::optional<Uuid> parse(std::string_view text);

    // The 36-character upper-case form.
    [[nodiscard]] std::string string() const;

    [[nodiscard]] constexpr const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    // Byte by byte; written out because libc++ 16 (the clang build) has no <=> for std::array.
    friend constexpr std::strong_ordering operator<=>(const Uuid& a, const Uuid& b) {
        for (std::size_t i = 0; i < a.m_bytes.size(); ++i) {
            if (const auto order = a.m_bytes[i] <=> b.m_bytes[i]; order != 0) {
                return order;
            }
        }
        return std::strong_ordering::equal;
    }

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

}  // namespace orvane

template <>
struct std::hash<orvane::Uuid> {
    std::size_t operator()(const orvane::Uuid& id) const noexcept {
        std::size_t h = 0;
        for (auto b : id.bytes()) {
            h = h * 131 + b;
        }
        return h;
    }
};
