// GnomeKeyRegistrar.h: the key registrar on GNOME Shell: each shortcut an accelerator that
// Orvane's extension grabs from mutter.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem/HotKeyRegistrar.h"
#include "WindowSystem/bus/BusConnection.h"
#include "WindowSystem/gnome/ShellExtension.h"
#include "model/KeyCombination.h"
#include "model/KeyRegistrationError.h"

namespace orvane::gnome {

// A combination mutter or another program holds (the extension answers 0) is `alreadyInUse`;
// a call that fails is `failed` with `unreachable`, as is every grab while the extension is not
// on the bus; a key without a keycode is `failed` with `noSuchKey`. Presses arrive as the
// extension's AcceleratorActivated signals, inside ShellExtension::handleEvents().
//
// Main thread only. REQUIRES: `extension` outlives the registrar.
class GnomeKeyRegistrar final : public HotKeyRegistrar {
public:
    static constexpr std::int32_t unreachable = -1;
    static constexpr std::int32_t noSuchKey = -2;

    explicit GnomeKeyRegistrar(ShellExtension& extension) : m_extension(extension) {}
    // Gives back every combination.
    ~GnomeKeyRegistrar() override;
    GnomeKeyRegistrar(const GnomeKeyRegistrar&) = delete;
    GnomeKeyRegistrar& operator=(const GnomeKeyRegistrar&) = delete;

    // The combination in mutter's accelerator syntax, the key by its keycode so that it is the
    // same physical key whatever the keyboard layout ("<Control><Alt>0x71" for Ctrl+Alt+Left);
    // none when the key has no keycode.
    [[nodiscard]] static std::optional<std::string> accelerator(const KeyCombination& keys);

private:
    struct Grab {
        KeyCombination keys;
        std::uint32_t action = 0;
    };

    std::optional<std::int32_t> unavailable() override;
    std::expected<void, KeyRegistrationError> grab(const KeyCombination& keys) override;
    void release(const KeyCombination& keys) override;
    void activated(std::uint32_t action);

    ShellExtension& m_extension;
    bus::BusSlot m_presses;
    std::vector<Grab> m_grabs;
};

}  // namespace orvane::gnome
