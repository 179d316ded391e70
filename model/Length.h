// Length.h: a distance given in points or as a share of a reference distance.
#pragma once

#include <cmath>
#include <functional>
#include <utility>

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

    // The editors' normalisation of a start and a length along one axis, made consistent:
    // fractions snap their start and end to 1/10,000 and the length is what lies between them;
    // points round to whole points (both in points: the end rounds, the length follows). Rounds
    // to nearest, halves away from zero. REQUIRES: finite values whose scaled form fits a
    // signed 64-bit integer (captured and drawn values, never typed ones).
    [[nodiscard]] static std::pair<Length, Length> edited(Length start, Length side) {
        constexpr double scale = 10'000.0;
        const auto whole = [](double v) { return static_cast<double>(std::llround(v)); };
        if (start.isFraction() && side.isFraction()) {
            const double s = whole(start.m_value * scale);
            const double e = whole((start.m_value + side.m_value) * scale);
            return {fraction(s / scale), fraction((e - s) / scale)};
        }
        if (start.isFraction()) {
            return {fraction(whole(start.m_value * scale) / scale), points(whole(side.m_value))};
        }
        if (side.isFraction()) {
            return {points(whole(start.m_value)), fraction(whole(side.m_value * scale) / scale)};
        }
        const double s = whole(start.m_value);
        return {points(s), points(whole(start.m_value + side.m_value) - s)};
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
