// KeyConflict.h: why a shortcut of the library is not live.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "model/KeyCombination.h"
#include "model/KeyCommand.h"

namespace orvane {

// A tagged variant, in this order: `command`, the combination is held by that other command of
// the library, which wins; `failed`, the system refused the registration with this status;
// `inUse`, another application or the system already uses the combination, which it names so that
// the text shown can say which one, with the holder's name where the system gave one (empty
// otherwise). Equal when case and payload are equal.
struct KeyConflict {
    struct Command {
        KeyCommand owner;
        friend bool operator==(const Command&, const Command&) = default;
    };
    struct Failed {
        std::int32_t code = 0;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct InUse {
        KeyCombination keys;
        std::string holder;
        friend bool operator==(const InUse&, const InUse&) = default;
    };

    std::variant<Command, Failed, InUse> value;

    [[nodiscard]] static KeyConflict command(const KeyCommand& owner) { return {Command{owner}}; }
    [[nodiscard]] static KeyConflict failed(std::int32_t code) { return {Failed{code}}; }
    [[nodiscard]] static KeyConflict inUse(const KeyCombination& keys, std::string holder = {}) {
        return {InUse{keys, std::move(holder)}};
    }

    friend bool operator==(const KeyConflict&, const KeyConflict&) = default;
};

}  // namespace orvane
