// LayoutLibrary.h: everything the user configures, as one value.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "model/KeyCombination.h"
#include "model/Spacing.h"
#include "model/WindowGrid.h"
#include "model/WindowLayout.h"

namespace orvane {

struct LayoutLibrary {
    // In the user's order, which is also the order of precedence of their shortcuts.
    std::vector<WindowLayout> layouts;
    Spacing spacing;
    WindowGrid grid = WindowGrid::standard();
    std::optional<KeyCombination> gridKeys;
    std::optional<KeyCombination> undoKeys;
    // The shortcut that opens the tray's panel for the keyboard.
    std::optional<KeyCombination> panelKeys;
    // Whether pressing a layout's shortcut again cycles the window through further sizes.
    bool repeatResizes = true;

    friend bool operator==(const LayoutLibrary&, const LayoutLibrary&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::LayoutLibrary> {
    std::size_t operator()(const orvane::LayoutLibrary& l) const noexcept {
        std::size_t seed = 0;
        for (const auto& layout : l.layouts) {
            orvane::hashCombine(seed, layout);
        }
        orvane::hashCombine(seed, l.spacing);
        orvane::hashCombine(seed, l.grid);
        orvane::hashCombine(seed, l.gridKeys);
        orvane::hashCombine(seed, l.undoKeys);
        orvane::hashCombine(seed, l.panelKeys);
        orvane::hashCombine(seed, l.repeatResizes);
        return seed;
    }
};
