// KeyBinding.h: a shortcut paired with the command it triggers.
#pragma once

#include <functional>

#include "model/KeyCombination.h"
#include "model/KeyCommand.h"

namespace orvane {

struct KeyBinding {
    KeyCommand command;
    KeyCombination keys;

    friend bool operator==(const KeyBinding&, const KeyBinding&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::KeyBinding> {
    std::size_t operator()(const orvane::KeyBinding& b) const noexcept {
        return orvane::hashValues(b.command, b.keys);
    }
};
