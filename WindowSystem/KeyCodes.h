// KeyCodes.h: the one table between the model's virtual key codes and X keycodes, both ways.
#pragma once

#include <cstdint>
#include <optional>

#include "model/KeyCombination.h"

// Virtual key codes keep the numbering stored files use; they name physical keys (0 is the key
// that types A on a US layout, 8 the one that types C, 36 = Return, 123 = left arrow). So do X
// keycodes: the Linux input event code of the key plus 8 (38 for that A key, 113 for left
// arrow). The mapping is by position alone and the same whatever keyboard layouts or groups are
// active: on a German layout code 16 is still the key right of T, which types Z there. What a
// key types is the keyboard layout's business (x11::KeyboardLayout). The table holds the letter,
// digit and punctuation keys of the main block, Return, Tab, Space, Delete (backspace), Forward
// Delete, Escape, the arrows, Home, End, Page Up, Page Down, keypad Enter, F1 to F20, and the
// modifier keys themselves (left and right command, shift, option and control, and caps lock),
// which a key recorder must recognise.
namespace orvane::KeyCodes {

// The X keycode of the key; none when the key is not in the table.
[[nodiscard]] std::optional<std::uint8_t> xKeycode(std::uint16_t keyCode);

// The virtual key code of the key with X keycode `xKeycode`; none when the table has no such
// key.
[[nodiscard]] std::optional<std::uint16_t> keyCode(std::uint32_t xKeycode);

// X modifier-mask bits: Shift, Lock, Control, Mod1 (Alt), Mod2 (usually NumLock), Mod4 (Super).
inline constexpr std::uint16_t xShift = 1 << 0;
inline constexpr std::uint16_t xLock = 1 << 1;
inline constexpr std::uint16_t xControl = 1 << 2;
inline constexpr std::uint16_t xMod1 = 1 << 3;
inline constexpr std::uint16_t xMod2 = 1 << 4;
inline constexpr std::uint16_t xMod4 = 1 << 6;

// The X mask of a modifier set: control = Control, option = Mod1, shift = Shift,
// command = Mod4. Bits of no member are dropped.
[[nodiscard]] std::uint16_t xModifiers(KeyCombination::Modifiers modifiers);

// The modifier set of an X mask, the inverse of xModifiers(); every other bit (Lock, NumLock,
// mouse buttons) is ignored.
[[nodiscard]] KeyCombination::Modifiers modifiers(std::uint16_t xMask);

}  // namespace orvane::KeyCodes
