// HotKeyEvents.h: system-wide hot keys and the handlers their presses go to.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>

namespace orvane {

// Statuses of hot-key operations. Negative numbers are the layer's own refusals; a positive
// status is the error code of the window system's protocol (see the implementation).
namespace HotKeyStatus {
inline constexpr std::int32_t noErr = 0;
// A key code the layer has no key for, or another malformed argument.
inline constexpr std::int32_t paramErr = -50;
// Another client (or this one) already holds the combination.
inline constexpr std::int32_t eventHotKeyExistsErr = -9878;
// A handler's answer: it did not take the event, so other handlers may.
inline constexpr std::int32_t eventNotHandledErr = -9874;
// The layer cannot work at all (its connection is broken).
inline constexpr std::int32_t eventInternalErr = -9868;
}  // namespace HotKeyStatus

// Modifier bits of a hot key's mask.
namespace HotKeyModifier {
inline constexpr std::uint32_t cmdKey = 0x0100;
inline constexpr std::uint32_t shiftKey = 0x0200;
inline constexpr std::uint32_t optionKey = 0x0800;
inline constexpr std::uint32_t controlKey = 0x1000;
}  // namespace HotKeyModifier

// How a hot key names itself in its press events: a four-character signature of the
// application and a number of its choosing.
struct HotKeyID {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;

    friend bool operator==(const HotKeyID&, const HotKeyID&) = default;
};

// The four-character code `code` as a 32-bit signature, first character in the high byte.
[[nodiscard]] constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// One hot-key press. `hotKeyID` is none when the event's parameter cannot be read.
struct HotKeyEvent {
    std::optional<HotKeyID> hotKeyID;
};

// A registered hot key or an installed handler; 0 is no reference.
using HotKeyRef = std::uint32_t;
using EventHandlerRef = std::uint32_t;

// Hot keys registered with the window system and handlers for their presses. Implemented over
// X11 by X11HotKeys and by a fake in tests. Presses are delivered on the thread that owns the
// layer (the main thread), to the handlers installed last first, until one returns something
// other than eventNotHandledErr.
class HotKeyEvents {
public:
    using Handler = std::function<std::int32_t(const HotKeyEvent&)>;

    virtual ~HotKeyEvents() = default;

    // Installs a press handler; its reference, or the status that refused it.
    [[nodiscard]] virtual std::expected<EventHandlerRef, std::int32_t> installHandler(
        Handler handler) = 0;
    // Removes an installed handler; paramErr when the reference is unknown.
    virtual std::int32_t removeHandler(EventHandlerRef handler) = 0;

    // Makes `keyCode` (a virtual key code) with exactly the `modifiers` (HotKeyModifier bits) a
    // system-wide hot key whose presses carry `id`. Its reference, or eventHotKeyExistsErr when
    // the combination is taken, or another status.
    [[nodiscard]] virtual std::expected<HotKeyRef, std::int32_t> registerHotKey(
        std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) = 0;
    // Gives up a hot key; paramErr when the reference is unknown.
    virtual std::int32_t unregisterHotKey(HotKeyRef hotKey) = 0;
};

}  // namespace orvane
