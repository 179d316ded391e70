// KeyAssignment.cpp: resolving which binding owns each key combination.
#include "model/KeyAssignment.h"

namespace orvane {

KeyAssignment::KeyAssignment(const LayoutLibrary& library) {
    // The order of the pushes below is the order of precedence; moving one changes who wins a
    // shared combination.
    std::vector<KeyBinding> candidates;
    if (library.gridKeys) {
        candidates.push_back({KeyCommand::openGrid(), *library.gridKeys});
    }
    if (library.undoKeys) {
        candidates.push_back({KeyCommand::undo(), *library.undoKeys});
    }
    if (library.panelKeys) {
        candidates.push_back({KeyCommand::openPanel(), *library.panelKeys});
    }
    for (const auto& layout : library.layouts) {
        if (layout.keys) {
            candidates.push_back({KeyCommand::runLayout(layout.id), *layout.keys});
        }
    }

    std::unordered_map<KeyCombination, KeyCommand> ownerOf;
    for (auto& candidate : candidates) {
        if (auto found = ownerOf.find(candidate.keys); found != ownerOf.end()) {
            // Points at the owner itself, never at another loser: when three bindings share a
            // combination, the second and third both name the first.
            shadowed.insert_or_assign(candidate.command, found->second);
        } else {
            // Must come before the move below, which may empty the candidate it reads.
            ownerOf.emplace(candidate.keys, candidate.command);
            owners.push_back(std::move(candidate));
        }
    }
}

}  // namespace orvane
