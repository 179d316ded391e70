// Exercise.h: runs every check of a release read by a fuzz target, so that they see fuzzed
// values too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "updates/AppUpdate.h"

namespace orvane::fuzzing {

inline void exercise(const std::optional<AppUpdate>& update, AppUpdate::ByteView data,
                     AppUpdate::ByteView publicKey) {
    if (!update) {
        return;
    }
    const std::vector<std::int64_t> system = {14, 5, 1};
    (void)update->isOffered("https://orvane.org/updates/", "Orvane");
    (void)update->isNewer("41", system);
    (void)update->isNewer(update->version, update->minimumSystem);
    (void)update->isAuthentic(data, publicKey);
}

}  // namespace orvane::fuzzing
