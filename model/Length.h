// Length.h: a distance given in points or as a share of a reference distance.
#pragma once

#include <functional>

#include "model/Hashing.h"

namespace orvane {

// A tagged length: `points` is an absolute distance in screen points, `fraction` a share of a
// reference distance (0.5 = half). Built by the named factories Length::points and
// Length::fraction.
class Length {
public:
    enum class Kind { points, fraction };

    // Points 0: a default that is a real length, never a failure.
    constexpr Length() = default;

    [[nodiscard]] static constexpr Length points(double value) { return {Kind::points, value}; }
    [[nodiscard]] static constexpr Length fraction(double value) { return {Kind::fraction, value}; }
    // A length of the given kind with this payload.
    [[nodiscard]] static constexpr Length of(Kind kind, double value) { return {kind, value}; }

    [[nodiscard]] constexpr Kind kind() const { return m_kind; }
    [[nodiscard]] constexpr double value() const { return m_value; }
    [[nodiscard]] constexpr bool isFraction() const { return m_kind == Kind::fraction; }

    // The payload times the reference for a fraction, the payload itself for points. No
    // clamping: negative values and fractions above 1 resolve as written.
    [[nodiscard]] constexpr double resolved(double reference) const {
        return m_kind == Kind::fraction ? m_value * reference : m_value;
    }

    friend constexpr bool operator==(const Length&, const Length&) = default;

private:
    constexpr Length(Kind kind, double value) : m_kind(kind), m_value(value) {}

    Kind m_kind = Kind::points;
    double m_value = 0;
};

}  // namespace orvane

template <>
struct std::hash<orvane::Length> {
    std::size_t operator()(const orvane::Length& l) const noexcept {
        return orvane::hashValues(static_cast<int>(l.kind()), l.value());
    }
};
