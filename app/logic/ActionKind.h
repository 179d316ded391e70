// ActionKind.h: the kinds of window action the editors offer, and the catalogue of ready-made
// placements from which new layouts are created.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "model/WindowAction.h"

namespace orvane {

// The case of a WindowAction without its payload.
enum class ActionKind { place, center, moveToDisplay };

// Every kind, in the order the kind picker shows them.
inline constexpr std::array<ActionKind, 3> allActionKinds{ActionKind::place, ActionKind::center,
                                                          ActionKind::moveToDisplay};

// The kind of an action: its case.
[[nodiscard]] ActionKind kindOf(const WindowAction& action);

// The localization key of a kind's label in the kind picker: "kind.place", "kind.center",
// "kind.moveToDisplay".
[[nodiscard]] const char* labelKey(ActionKind kind);

// One ready-made placement: the action of a layout created from it, the localization key of its
// button and the key of the name such a layout gets (the same key as the label).
struct PlacementTemplate {
    WindowAction action;
    const char* label;
    const char* name;
};

// A group of templates shown under one heading; `label` is the heading's localization key.
struct PlacementGroup {
    const char* label;
    std::vector<PlacementTemplate> templates;
};

// The catalogue, built once on first use: halves (4), thirds (5), quarters (4) and large (2),
// in that order. Every template is a `place` action in fractions of the usable area, each
// position and size pair normalised with Length::edited, so the thirds are 0.3333 and 0.3334
// wide and each ends exactly where the next starts. Safe from any thread.
[[nodiscard]] const std::vector<PlacementGroup>& placements();

}  // namespace orvane

template <>
struct std::hash<orvane::ActionKind> {
    std::size_t operator()(orvane::ActionKind k) const noexcept {
        return std::hash<int>{}(static_cast<int>(k));
    }
};
