// KeyRegistrationError.h: why a global shortcut could not be registered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "model/Hashing.h"

namespace orvane {

// `alreadyInUse`: another program holds the combination, named by `holder` where the system
// names it. `failed`: the system refused the registration with this status code.
struct KeyRegistrationError {
    enum class Kind { alreadyInUse, failed };

    Kind kind = Kind::alreadyInUse;
    // The system's status; meaningful only for `failed`, 0 for `alreadyInUse`.
    std::int32_t code = 0;
    // The name of the program holding the combination as the system gives it ("KWin"); empty
    // when the system does not say, and always for `failed`.
    std::string holder;

    [[nodiscard]] static KeyRegistrationError alreadyInUse(std::string holder = {}) {
        return {Kind::alreadyInUse, 0, std::move(holder)};
    }
    [[nodiscard]] static KeyRegistrationError failed(std::int32_t code) {
        return {Kind::failed, code, {}};
    }

    friend bool operator==(const KeyRegistrationError&, const KeyRegistrationError&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::KeyRegistrationError> {
    std::size_t operator()(const orvane::KeyRegistrationError& e) const noexcept {
        return orvane::hashValues(static_cast<int>(e.kind), e.code, e.holder);
    }
};
