// LayoutRepositoryError.h: why a stored library cannot be used.
#pragma once

#include <functional>

#include "model/Hashing.h"

namespace orvane {

// `unreadable`: the stored library cannot be read. `newerVersion`: it was written by a newer
// format version, given as the payload.
struct LayoutRepositoryError {
    enum class Kind { unreadable, newerVersion };

    Kind kind = Kind::unreadable;
    // The stored format version; meaningful only for `newerVersion`, 0 otherwise.
    int version = 0;

    [[nodiscard]] static constexpr LayoutRepositoryError unreadable() {
        return {Kind::unreadable, 0};
    }
    [[nodiscard]] static constexpr LayoutRepositoryError newerVersion(int version) {
        return {Kind::newerVersion, version};
    }

    friend constexpr bool operator==(const LayoutRepositoryError&,
                                     const LayoutRepositoryError&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::LayoutRepositoryError> {
    std::size_t operator()(const orvane::LayoutRepositoryError& e) const noexcept {
        return orvane::hashValues(static_cast<int>(e.kind), e.version);
    }
};
