// LayoutRepositoryError.h: why a stored library cannot be used.
#pragma once

#include <functional>

#include "model/Hashing.h"

namespace orvane {

// `unreadable`: the stored library cannot be read. `newerVersion`: it was written by a newer
// format version, given as the payload. `changed`: another program changed the stored library
// since the repository last loaded or saved it, so a save would overwrite that change.
struct LayoutRepositoryError {
    enum class Kind { unreadable, newerVersion, changed };

    Kind kind = Kind::unreadable;
    // The stored format version; meaningful only for `newerVersion`, 0 otherwise.
    int version = 0;

    [[nodiscard]] static constexpr LayoutRepositoryError unreadable() {
        return {Kind::unreadable, 0};
    }
    [[nodiscard]] static constexpr LayoutRepositoryError newerVersion(int version) {
        return {Kind::newerVersion, version};
    }
    [[nodiscard]] static constexpr LayoutRepositoryError changed() { return {Kind::changed, 0}; }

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
