// Hashing.h: member-by-member hashing for the model's value types.
#pragma once

#include <cstddef>
#include <functional>

namespace orvane {

// Mixes the hash of one more value into a running seed (the boost recipe).
template <typename T>
void hashCombine(std::size_t& seed, const T& value) {
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// The hash of several values in the order given, for member-wise hashing.
template <typename... Ts>
[[nodiscard]] std::size_t hashValues(const Ts&... values) {
    std::size_t seed = 0;
    (hashCombine(seed, values), ...);
    return seed;
}

}  // namespace orvane
