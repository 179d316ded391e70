// KeyCommand.h: what a global shortcut does.
#pragma once

#include <functional>
#include <variant>

#include "model/KeyCombination.h"
#include "model/Uuid.h"

namespace orvane {

// A tagged variant in this order: `runLayout` with the layout's id, `openGrid`, `undo`,
// `openPanel`.
// Used as a map key throughout (registration results, shadowed commands, conflicts).
struct KeyCommand {
    struct RunLayout {
        Uuid id;
        friend bool operator==(const RunLayout&, const RunLayout&) = default;
    };
    struct OpenGrid {
        friend bool operator==(const OpenGrid&, const OpenGrid&) = default;
    };
    struct Undo {
        friend bool operator==(const Undo&, const Undo&) = default;
    };
    struct OpenPanel {
        friend bool operator==(const OpenPanel&, const OpenPanel&) = default;
    };

    std::variant<RunLayout, OpenGrid, Undo, OpenPanel> value;

    [[nodiscard]] static KeyCommand runLayout(const Uuid& id) { return {RunLayout{id}}; }
    [[nodiscard]] static KeyCommand openGrid() { return {OpenGrid{}}; }
    [[nodiscard]] static KeyCommand undo() { return {Undo{}}; }
    [[nodiscard]] static KeyCommand openPanel() { return {OpenPanel{}}; }

    // The layout id of a `runLayout` command; nullptr for the others.
    [[nodiscard]] const Uuid* layoutId() const {
        const auto* r = std::get_if<RunLayout>(&value);
        return r ? &r->id : nullptr;
    }

    friend bool operator==(const KeyCommand&, const KeyCommand&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::KeyCommand> {
    std::size_t operator()(const orvane::KeyCommand& c) const noexcept {
        const auto* id = c.layoutId();
        return id ? orvane::hashValues(c.value.index(), *id) : orvane::hashValues(c.value.index());
    }
};
