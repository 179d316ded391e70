// KeyAssignment.h: which binding owns each key combination of a library.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "model/KeyBinding.h"
#include "model/KeyCommand.h"
#include "model/LayoutLibrary.h"

namespace orvane {

// Resolves a library's shortcuts. Candidates in order of precedence: the grid shortcut, the
// undo shortcut, the panel shortcut, then each layout with keys in library order. The first
// candidate with a combination owns it; every later candidate with the same combination (compared
// exactly, key code and all modifier bits) is shadowed by that first owner. A command is in
// `owners` or a key of `shadowed`, never both; a command without a shortcut is in neither.
struct KeyAssignment {
    KeyAssignment() = default;
    explicit KeyAssignment(const LayoutLibrary& library);

    // The winning bindings in order of precedence; no two share a combination.
    std::vector<KeyBinding> owners;
    // For every command whose combination is taken by an earlier binding: the owning command.
    std::unordered_map<KeyCommand, KeyCommand> shadowed;

    friend bool operator==(const KeyAssignment&, const KeyAssignment&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::KeyAssignment> {
    std::size_t operator()(const orvane::KeyAssignment& a) const noexcept {
        std::size_t seed = 0;
        for (const auto& b : a.owners) {
            orvane::hashCombine(seed, b);
        }
        std::size_t shadowed = 0;  // order-independent, like the map's equality
        for (const auto& [loser, owner] : a.shadowed) {
            shadowed ^= orvane::hashValues(loser, owner);
        }
        orvane::hashCombine(seed, shadowed);
        return seed;
    }
};
