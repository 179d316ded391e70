// SwayKeyRegistrar.h: the key registrar of sway: bindings made at run time, presses as events.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WindowSystem/HotKeyRegistrar.h"
#include "WindowSystem/sway/SwayBindings.h"
#include "WindowSystem/sway/SwayConnection.h"
#include "model/KeyCombination.h"
#include "model/KeyRegistrationError.h"
#include "model/SystemError.h"

namespace orvane::sway {

// The key registrar of a sway desktop, for HotKeyRegistrar's rules. A shortcut is a binding
// made at run time, `bindsym --no-repeat COMBO nop orvane:N` (COMBO from SwayKeys::bindsymText,
// N a number this registrar never uses twice), whose presses sway reports as `binding` events
// on a second connection. sway replaces a binding of the same keys without a word, so a
// combination that the configuration's default mode binds (GET_CONFIG, with the files it
// includes, read again after each reload) is never bound: it is `alreadyInUse`, and the user's
// binding stays. A key KeyCodes lacks, or a binding sway refuses, is `failed` with EINVAL; with
// the connection to sway gone, every grab is `failed` with ENOTCONN. A `reload` drops run-time
// bindings: on sway's reload event the ones held are bound again, except those the new
// configuration binds. Destruction removes every binding made here.
//
// Main thread only: the application calls handleEvents() when fileDescriptor() is readable.
class SwayKeyRegistrar final : public HotKeyRegistrar {
public:
    // Connects twice to `socketPath` ($SWAYSOCK when empty) and subscribes to binding and
    // workspace events (a reload is one of those). Fails when sway cannot be reached, or XKB
    // cannot compile the US layout that names the keys (ENOENT).
    [[nodiscard]] static std::expected<std::unique_ptr<SwayKeyRegistrar>, SystemError> open(
        std::string_view socketPath = {});
    // Removes every binding made here.
    ~SwayKeyRegistrar() override;
    SwayKeyRegistrar(const SwayKeyRegistrar&) = delete;
    SwayKeyRegistrar& operator=(const SwayKeyRegistrar&) = delete;

    // The event connection's socket; -1 once sway has closed it.
    [[nodiscard]] int fileDescriptor() const { return m_events.fileDescriptor(); }
    // Delivers the presses that have arrived and binds again after a reload. Never blocks.
    void handleEvents();

private:
    // One binding made with sway.
    struct Live {
        KeyCombination keys;
        std::string text;
        std::uint64_t number = 0;
    };

    SwayKeyRegistrar(SwayConnection requests, SwayConnection events, SwayKeys keys);

    std::optional<std::int32_t> unavailable() override;
    std::expected<void, KeyRegistrationError> grab(const KeyCombination& keys) override;
    void release(const KeyCombination& keys) override;

    // The combinations the configuration sway runs binds, read once per configuration.
    [[nodiscard]] std::vector<SwayCombination> configured();
    // Makes the binding of `live` with sway; whether sway took it.
    [[nodiscard]] std::expected<void, SystemError> bind(const Live& live);

    SwayConnection m_requests;
    SwayConnection m_events;
    SwayKeys m_keys;
    std::optional<std::vector<SwayCombination>> m_configured;
    std::vector<Live> m_live;
    std::uint64_t m_nextNumber = 1;
};

}  // namespace orvane::sway
