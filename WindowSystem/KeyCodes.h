// KeyCodes.h: the one table between the model's virtual key codes and X keysyms, both ways.
#pragma once

#include <cstdint>
#include <optional>

#include "model/KeyCombination.h"

// Virtual key codes keep the numbering stored files use (they name physical keys of a US
// layout: 0 = A, 8 = C, 36 = Return, 123 = left arrow); keysyms are X11's (XK_a = 0x61,
// XK_Return = 0xff0d). The table holds the letters, digits and punctuation of the US layout,
// Return, Tab, Space, Delete (backspace), Forward Delete, Escape, the arrows, Home, End,
// Page Up, Page Down, keypad Enter, F1 to F20, and the modifier keys themselves (left and right
// command, shift, option and control, and caps lock), which a key recorder must recognise.
namespace orvane::KeyCodes {

// The keysym of the key's unshifted symbol; none when the key is not in the table.
[[nodiscard]] std::optional<std::uint32_t> keysym(std::uint16_t keyCode);

// The virtual key code of a keysym; none when no key of the table has it. An upper-case letter
// gives its letter's key.
[[nodiscard]] std::optional<std::uint16_t> keyCode(std::uint32_t keysym);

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
