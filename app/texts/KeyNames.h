// KeyNames.h: key combinations read from key events, and the names they are shown by
// (Ctrl+Alt+←).
#pragma once

#include <QString>
#include <Qt>

#include <array>
#include <cstdint>
#include <optional>

#include "app/logic/KeyConflict.h"
#include "model/KeyCombination.h"

class QKeyEvent;

namespace orvane {
class LayoutStore;
}

namespace orvane::KeyNames {

// Virtual key codes of the modifier keys, which never make a combination by themselves: right
// command, command, shift, caps lock, option, control, right shift, right option, right control,
// function.
inline constexpr std::array<std::uint16_t, 10> modifierKeys{54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

// The modifiers held according to Qt's flags: Control is control, Alt is option, Shift is
// shift and Meta (the Super key on X11) is command. Other flags (keypad, group switch) are not
// modifiers of a combination.
[[nodiscard]] KeyCombination::Modifiers modifiers(Qt::KeyboardModifiers flags);

// The virtual key code of the key an event was typed on: its X keycode (the native scan code),
// a physical key, through the key-code table, whatever the keyboard layout. An event without a
// scan code (a synthetic one) is read by its keysym: the key that gives it on the layout in use.
// nullopt when the table has no code for the key. REQUIRES: the main thread.
[[nodiscard]] std::optional<std::uint16_t> keyCode(const QKeyEvent& event);

// Key names come from one copy of the keyboard layout, kept current from the X server's events
// (a keymap change, a switch of group). This drops it, so that the next name reads the layout
// again: for a process without an X server, whose layout comes from the XKB_DEFAULT_*
// variables, after they changed. REQUIRES: the main thread.
void forgetKeyboardLayout();

// The combination a key-down gives: none unless control, option or command is held (shift
// alone is no shortcut), none for a modifier key itself; shift is kept when held.
[[nodiscard]] std::optional<KeyCombination> combination(std::uint16_t keyCode,
                                                        KeyCombination::Modifiers modifiers);
// The same for a Qt key event; also none when keyCode(event) finds no code.
[[nodiscard]] std::optional<KeyCombination> combination(const QKeyEvent& event);

// The modifiers as the desktop names its keys, always in the order control, option, shift,
// command: the localized "key.control", "key.option", "key.shift" and "key.command" (Ctrl, Alt,
// Shift, Super in English), each followed by "+" ("Ctrl+Alt+"). REQUIRES: the main thread.
[[nodiscard]] QString modifierNames(KeyCombination::Modifiers modifiers);

// How a combination is shown: the modifiers' names followed by the key's name. The key's name is
// its entry among the named keys (arrows, ↩, ⇥, ⌫, F1 to F20, the localized "key.space"), else
// the upper-cased character the key types on the current keyboard layout, else "#" and the code
// ("#10"). REQUIRES: the main thread (texts and the layout are read there).
[[nodiscard]] QString name(const KeyCombination& keys);

// The name a command goes by wherever its shortcut is listed: its layout's name (empty when
// the layout no longer exists), else the localized "grid.title", "undo.title" or
// "panel.title". REQUIRES: the main thread.
[[nodiscard]] QString commandName(const KeyCommand& command, const LayoutStore& store);

// The sentence shown next to a shortcut that is not live: "keys.conflict.layout" with the
// commandName of the command that holds the combination; "keys.conflict.failed" with the
// system's code; "keys.conflict.inUse" with the name of the combination another program holds,
// or "keys.conflict.inUseBy" with it and the holder's name where the system named the holder.
// REQUIRES: the main thread.
[[nodiscard]] QString text(const KeyConflict& conflict, const LayoutStore& store);

}  // namespace orvane::KeyNames
