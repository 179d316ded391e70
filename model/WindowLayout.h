// WindowLayout.h: one named layout, its action and its optional global shortcut.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/KeyCombination.h"
#include "model/Uuid.h"
#include "model/WindowAction.h"

namespace orvane {

struct WindowLayout {
    // Identity of the layout; never changes after creation.
    Uuid id;
    // Free text shown to the user.
    std::string name;
    WindowAction action;
    // The global shortcut that runs the layout; none by default.
    std::optional<KeyCombination> keys;

    friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::WindowLayout> {
    std::size_t operator()(const orvane::WindowLayout& l) const noexcept {
        return orvane::hashValues(l.id, l.name, l.action, l.keys);
    }
};
