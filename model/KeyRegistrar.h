// KeyRegistrar.h: the service that registers global shortcuts.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "model/KeyBinding.h"
#include "model/KeyCommand.h"
#include "model/KeyRegistrationError.h"

namespace orvane {

// Called on the main thread; presses are delivered on the main thread.
class KeyRegistrar {
public:
    using PressHandler = std::function<void(const KeyCommand&)>;

    virtual ~KeyRegistrar() = default;

    // Called with the command of each registered combination the user presses; an empty
    // handler ignores presses.
    virtual void setOnPress(PressHandler handler) = 0;
    [[nodiscard]] virtual const PressHandler& onPress() const = 0;

    // Replaces every earlier registration by exactly the given bindings. The result has one
    // entry per command whose combination failed to register, and is empty when all are live.
    virtual std::unordered_map<KeyCommand, KeyRegistrationError> registerBindings(
        const std::vector<KeyBinding>& bindings) = 0;
};

}  // namespace orvane
