// GnomeKeyRegistrar.h: the key registrar on GNOME Shell: each binding an accelerator that
// Orvane's extension grabs from mutter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/gnome/ShellExtension.h"
#include "model/KeyBinding.h"
#include "model/KeyCombination.h"
#include "model/KeyCommand.h"
#include "model/KeyRegistrar.h"
#include "model/KeyRegistrationError.h"

namespace orvane::gnome {

// Presses arrive as the extension's AcceleratorActivated signals, inside the connection's
// process(), on the main thread.
//
// Main thread only. REQUIRES: `extension` outlives the registrar.
class GnomeKeyRegistrar final : public KeyRegistrar {
public:
    // The status of a binding that failed because the extension could not be reached.
    static constexpr std::int32_t unreachable = -1;
    // The status of a binding whose key has no keycode.
    static constexpr std::int32_t noSuchKey = -2;

    explicit GnomeKeyRegistrar(ShellExtension& extension) : m_extension(extension) {}
    // Gives back every combination.
    ~GnomeKeyRegistrar() override;
    GnomeKeyRegistrar(const GnomeKeyRegistrar&) = delete;
    GnomeKeyRegistrar& operator=(const GnomeKeyRegistrar&) = delete;

    void setOnPress(PressHandler handler) override { m_onPress = std::move(handler); }
    [[nodiscard]] const PressHandler& onPress() const override { return m_onPress; }

    // Replaces every grab by the given bindings: `alreadyInUse` where mutter or another program
    // holds the combination, `failed` (unreachable, noSuchKey) otherwise.
    std::unordered_map<KeyCommand, KeyRegistrationError> registerBindings(
        const std::vector<KeyBinding>& bindings) override;

    // The combination in mutter's accelerator syntax, the key by its keycode so that it is the
    // same physical key whatever the keyboard layout ("<Control><Alt>0x71" for Ctrl+Alt+Left);
    // none when the key has no keycode.
    [[nodiscard]] static std::optional<std::string> accelerator(const KeyCombination& keys);

private:
    void ungrabAll();
    void pressed(std::uint32_t action);

    ShellExtension& m_extension;
    PressHandler m_onPress;
    bus::BusSlot m_presses;
    std::unordered_map<std::uint32_t, KeyCommand> m_commands;
};

}  // namespace orvane::gnome
