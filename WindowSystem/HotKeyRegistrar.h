// HotKeyRegistrar.h: the key registrar's rules, shared by every desktop back end: bindings
// grabbed in order, refusals mapped to errors, presses back as commands.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/KeyBinding.h"
#include "model/KeyCombination.h"
#include "model/KeyCommand.h"
#include "model/KeyRegistrar.h"
#include "model/KeyRegistrationError.h"

namespace orvane {

// The KeyRegistrar every back end shares. registerBindings() releases every combination held,
// then grabs exactly the bindings it is given (which binding wins a shared combination is
// decided before), in order. The result has an entry for each command whose combination was
// refused: `alreadyInUse` when another program holds it, and also when an earlier binding of the
// list holds it already; else `failed` with the desktop's status; while the desktop cannot be
// reached at all, every command is `failed` with the status unavailable() gives, and the next
// registration tries again. A command refused twice keeps the later refusal. Empty when every
// binding is live, and for an empty list. Each press of a held combination calls onPress with
// its command.
//
// A back end derives from it, supplies grab(), release() and unavailable(), calls pressed() for
// each press of a combination it grabbed, and releaseAll() in its destructor.
//
// Main thread only: construction, every call, the presses and destruction. A press delivered
// on another thread is a programming error and aborts.
class HotKeyRegistrar : public KeyRegistrar {
public:
    HotKeyRegistrar(const HotKeyRegistrar&) = delete;
    HotKeyRegistrar& operator=(const HotKeyRegistrar&) = delete;

    void setOnPress(PressHandler handler) final { m_onPress = std::move(handler); }
    [[nodiscard]] const PressHandler& onPress() const final { return m_onPress; }

    std::unordered_map<KeyCommand, KeyRegistrationError> registerBindings(
        const std::vector<KeyBinding>& bindings) final;

protected:
    HotKeyRegistrar() : m_mainThread(std::this_thread::get_id()) {}
    ~HotKeyRegistrar() override = default;

    // The status of what keeps every grab from being made now (a broken connection to the
    // desktop); none when grabs can be tried.
    [[nodiscard]] virtual std::optional<std::int32_t> unavailable() = 0;
    // Makes `keys` a shortcut of this process across the desktop; its refusal otherwise
    // (alreadyInUse when another program holds it).
    [[nodiscard]] virtual std::expected<void, KeyRegistrationError> grab(
        const KeyCombination& keys) = 0;
    // Gives up a combination grab() granted.
    virtual void release(const KeyCombination& keys) = 0;

    // `keys` were pressed: onPress gets the command of the binding that holds them. Presses of
    // combinations no binding holds are ignored.
    void pressed(const KeyCombination& keys);
    // Releases every combination held.
    void releaseAll();

private:
    PressHandler m_onPress;
    std::vector<std::pair<KeyCombination, KeyCommand>> m_held;
    std::thread::id m_mainThread;
};

}  // namespace orvane
