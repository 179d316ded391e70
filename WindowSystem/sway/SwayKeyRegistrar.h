// SwayKeyRegistrar.h: the key registrar on sway: bindings made at run time, presses as events.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "WindowSystem/sway/SwayBindings.h"
#include "WindowSystem/sway/SwayConnection.h"
#include "model/KeyBinding.h"
#include "model/KeyCommand.h"
#include "model/KeyRegistrar.h"
#include "model/KeyRegistrationError.h"
#include "model/SystemError.h"

namespace orvane::sway {

// Registers each binding with sway as `bindsym --no-repeat COMBO nop orvane:N` (COMBO from
// SwayKeys::bindsymText, N a number never used twice by this registrar) and calls onPress with
// its command when sway reports the binding run (an IPC `binding` event). sway replaces a
// binding of the same keys without a word, so before binding it reads the configuration
// (GET_CONFIG, with the files it includes) and leaves alone every combination that the default
// mode binds: that one is reported `alreadyInUse`, as is a second binding of one combination.
// A combination bindsym refuses is `failed` with EINVAL. A `reload` drops run-time bindings:
// on sway's reload event the live ones are bound again, except those the new configuration
// now binds. Destruction removes every binding made here.
//
// Main thread only: construction, every call, the presses and destruction. The application
// calls handleEvents() when fileDescriptor() becomes readable.
class SwayKeyRegistrar final : public KeyRegistrar {
public:
    // Connects twice to `socketPath` ($SWAYSOCK when empty) and subscribes to binding and
    // workspace events (a reload is one of those).
    [[nodiscard]] static std::expected<std::unique_ptr<SwayKeyRegistrar>, SystemError> open(
        std::string_view socketPath = {});
    ~SwayKeyRegistrar() override;
    SwayKeyRegistrar(const SwayKeyRegistrar&) = delete;
    SwayKeyRegistrar& operator=(const SwayKeyRegistrar&) = delete;

    void setOnPress(PressHandler handler) override { m_onPress = std::move(handler); }
    [[nodiscard]] const PressHandler& onPress() const override { return m_onPress; }

    std::unordered_map<KeyCommand, KeyRegistrationError> registerBindings(
        const std::vector<KeyBinding>& bindings) override;

    // The event connection's socket; -1 once sway has closed it.
    [[nodiscard]] int fileDescriptor() const { return m_events.fileDescriptor(); }
    // Delivers the presses that have arrived and binds again after a reload. Never blocks.
    void handleEvents();

private:
    // One binding made with sway.
    struct Live {
        std::string keys;
        std::uint64_t number = 0;
        KeyCommand command;
    };

    SwayKeyRegistrar(SwayConnection requests, SwayConnection events, SwayKeys keys);
    // The combinations the configuration sway runs binds; empty when it cannot be read.
    [[nodiscard]] std::vector<SwayCombination> configured();
    // Binds `bindings` (every earlier one already gone) and returns the failures.
    std::unordered_map<KeyCommand, KeyRegistrationError> bind(
        const std::vector<KeyBinding>& bindings);
    void unbindAll();

    SwayConnection m_requests;
    SwayConnection m_events;
    SwayKeys m_keys;
    PressHandler m_onPress;
    std::vector<KeyBinding> m_bindings;
    std::vector<Live> m_live;
    std::uint64_t m_nextNumber = 1;
    std::thread::id m_mainThread;
};

}  // namespace orvane::sway
