// LayoutMatch.h: the layout a name typed on the command line stands for.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "model/Uuid.h"
#include "model/WindowLayout.h"

namespace orvane {

// What a typed name found among the layouts. A tagged variant in this order: `found` (exactly
// one layout), `ambiguous` (several layouts answer to it equally well, in library order),
// `unknown` (none; the closest names, best first, at most three).
struct LayoutMatch {
    struct Found {
        Uuid id;
        friend bool operator==(const Found&, const Found&) = default;
    };
    struct Ambiguous {
        std::vector<WindowLayout> layouts;
        friend bool operator==(const Ambiguous&, const Ambiguous&) = default;
    };
    struct Unknown {
        std::vector<std::string> closest;
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };

    std::variant<Found, Ambiguous, Unknown> value;

    // The most names an unknown one lists.
    static constexpr std::size_t closestLimit = 3;

    // Looks `typed` up in `layouts`: first as an exact name, then as a layout's id (in either
    // case), then as a name compared without regard to case. Several layouts at the first of
    // these steps that finds any are ambiguous. A name that matches nothing lists the names
    // that contain it or that few edits turn into it (after case folding).
    [[nodiscard]] static LayoutMatch find(const std::vector<WindowLayout>& layouts,
                                          const std::string& typed);

    friend bool operator==(const LayoutMatch&, const LayoutMatch&) = default;
};

}  // namespace orvane
