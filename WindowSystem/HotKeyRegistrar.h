// HotKeyRegistrar.h: the key registrar: key bindings as system-wide hot keys, presses back as
// commands.
#pragma once

#include <cstdint>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "WindowSystem/HotKeyEvents.h"
#include "model/KeyBinding.h"
#include "model/KeyCombination.h"
#include "model/KeyCommand.h"
#include "model/KeyRegistrar.h"
#include "model/KeyRegistrationError.h"

namespace orvane {

// Registers exactly the bindings it is given (which binding wins a shared combination is
// decided before) as hot keys with signature "ORVN" and ids 1, 2, … in binding order, and
// calls onPress with the command of each press of one of them.
//
// Main thread only: construction, every call, the presses and destruction. A press delivered
// on another thread is a programming error and aborts. REQUIRES: `events` outlives the
// registrar.
class HotKeyRegistrar final : public KeyRegistrar {
public:
    // The signature of every hot key of the application.
    static constexpr std::uint32_t signature = fourCharCode("ORVN");

    // Installs nothing until the first registerBindings() with a binding.
    explicit HotKeyRegistrar(HotKeyEvents& events);
    // Unregisters every hot key and removes the press handler.
    ~HotKeyRegistrar() override;
    HotKeyRegistrar(const HotKeyRegistrar&) = delete;
    HotKeyRegistrar& operator=(const HotKeyRegistrar&) = delete;

    void setOnPress(PressHandler handler) override { m_onPress = std::move(handler); }
    [[nodiscard]] const PressHandler& onPress() const override { return m_onPress; }

    // Replaces every hot key by the given bindings. The result has an entry for each command
    // whose binding failed: `alreadyInUse` when another client holds the combination, else
    // `failed` with the layer's status (every command gets the installation's status when the
    // press handler cannot be installed). Empty when every binding is live, and for an empty
    // list (the press handler then stays installed).
    std::unordered_map<KeyCommand, KeyRegistrationError> registerBindings(
        const std::vector<KeyBinding>& bindings) override;

    // The mask of a modifier set: control 0x1000, option 0x0800, shift 0x0200, command 0x0100,
    // and no other bit.
    [[nodiscard]] static std::uint32_t modifierMask(KeyCombination::Modifiers modifiers);

private:
    void unregisterAll();
    [[nodiscard]] std::int32_t installHandler();
    [[nodiscard]] std::int32_t handlePress(const HotKeyEvent& event);

    HotKeyEvents& m_events;
    PressHandler m_onPress;
    std::optional<EventHandlerRef> m_handler;
    std::vector<HotKeyRef> m_registered;
    std::unordered_map<std::uint32_t, KeyCommand> m_commands;
    std::thread::id m_mainThread;
};

}  // namespace orvane
