// KeyCombination.h: a key and the modifier keys held with it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "model/Hashing.h"

namespace orvane {

struct KeyCombination {
    // A set of modifier keys stored as one byte, one bit per member. Bits above the four
    // members are accepted by fromRawValue() but carry no meaning.
    class Modifiers {
    public:
        static constexpr std::uint8_t controlBit = 1;
        static constexpr std::uint8_t optionBit = 2;
        static constexpr std::uint8_t shiftBit = 4;
        static constexpr std::uint8_t commandBit = 8;

        constexpr Modifiers() = default;
        // A list of members builds their union: Modifiers{Modifiers::control(), ...}.
        constexpr Modifiers(std::initializer_list<Modifiers> members) {
            for (auto m : members) {
                m_raw = static_cast<std::uint8_t>(m_raw | m.m_raw);
            }
        }
        [[nodiscard]] static constexpr Modifiers fromRawValue(std::uint8_t raw) {
            Modifiers m;
            m.m_raw = raw;
            return m;
        }
        [[nodiscard]] static constexpr Modifiers control() { return fromRawValue(controlBit); }
        [[nodiscard]] static constexpr Modifiers option() { return fromRawValue(optionBit); }
        [[nodiscard]] static constexpr Modifiers shift() { return fromRawValue(shiftBit); }
        [[nodiscard]] static constexpr Modifiers command() { return fromRawValue(commandBit); }

        [[nodiscard]] constexpr std::uint8_t rawValue() const { return m_raw; }
        [[nodiscard]] constexpr bool isEmpty() const { return m_raw == 0; }
        [[nodiscard]] constexpr bool contains(Modifiers m) const {
            return (m_raw & m.m_raw) == m.m_raw;
        }
        [[nodiscard]] constexpr bool isSubset(Modifiers of) const { return of.contains(*this); }
        [[nodiscard]] constexpr Modifiers unioned(Modifiers m) const {
            return fromRawValue(static_cast<std::uint8_t>(m_raw | m.m_raw));
        }
        [[nodiscard]] constexpr Modifiers intersected(Modifiers m) const {
            return fromRawValue(static_cast<std::uint8_t>(m_raw & m.m_raw));
        }
        [[nodiscard]] constexpr Modifiers subtracting(Modifiers m) const {
            return fromRawValue(static_cast<std::uint8_t>(m_raw & ~m.m_raw));
        }
        constexpr void insert(Modifiers m) { m_raw = unioned(m).m_raw; }
        constexpr void remove(Modifiers m) { m_raw = subtracting(m).m_raw; }

        friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;

    private:
        std::uint8_t m_raw = 0;
    };

    // The virtual key code in the hardware-independent numbering stored files use
    // (123 = left arrow, 124 = right arrow, 36 = Return, 8 = the C key).
    std::uint16_t keyCode = 0;
    Modifiers modifiers;

    friend constexpr bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::KeyCombination::Modifiers> {
    std::size_t operator()(const orvane::KeyCombination::Modifiers& m) const noexcept {
        return m.rawValue();
    }
};

template <>
struct std::hash<orvane::KeyCombination> {
    std::size_t operator()(const orvane::KeyCombination& k) const noexcept {
        return orvane::hashValues(k.keyCode, k.modifiers);
    }
};
