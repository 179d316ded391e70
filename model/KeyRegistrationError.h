// KeyRegistrationError.h: why a global shortcut could not be registered.
#pragma once

#include <cstdint>
#include <functional>

#include "model/Hashing.h"

namespace orvane {

// `alreadyInUse`: another program holds the combination. `failed`: the system refused the
// registration with this status code.
struct KeyRegistrationError {
    enum class Kind { alreadyInUse, failed };

    Kind kind = Kind::alreadyInUse;
    // The system's status; meaningful only for `failed`, 0 for `alreadyInUse`.
    std::int32_t code = 0;

    [[nodiscard]] static constexpr KeyRegistrationError alreadyInUse() {
        return {Kind::alreadyInUse, 0};
    }
    [[nodiscard]] static constexpr KeyRegistrationError failed(std::int32_t code) {
        return {Kind::failed, code};
    }

    friend constexpr bool operator==(const KeyRegistrationError&,
                                     const KeyRegistrationError&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::KeyRegistrationError> {
    std::size_t operator()(const orvane::KeyRegistrationError& e) const noexcept {
        return orvane::hashValues(static_cast<int>(e.kind), e.code);
    }
};
