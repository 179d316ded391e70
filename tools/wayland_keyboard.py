#!/usr/bin/env python3
# wayland_keyboard.py: a keyboard for a wlroots desktop that has no input devices (a headless
# sway): a Wayland client that makes a virtual keyboard (zwp_virtual_keyboard_manager_v1) with
# one whole keymap, a US layout on a standard PC keyboard, kept for as long as it runs, and
# presses keys on it as told, one command a line on standard input:
#
#   press ctrl alt Left   holds the modifiers (ctrl, alt, shift, logo) in order, presses and
#                         releases the last word's key (an XKB keysym name of the US layout)
#                         and lets the modifiers go in the reverse order
#   quit
#
# Each command is answered "ok" once the desktop has taken it (a round trip), or "error: …".
#
# A keyboard made anew for each key (as a one-shot typing program does) uploads a keymap of its
# own, holding only the keys it types; the desktop passes each new keymap on to its clients,
# XWayland among them, and a key can reach a client before that client has read the keymap it
# belongs to, or after a program that injects X keys has changed XWayland's map under it. A
# keyboard that keeps one whole keymap, as a real one does, sends each client that keymap once.
#
# It speaks the Wayland wire protocol itself (wayland_client.py): it needs nothing but
# $WAYLAND_DISPLAY.
import os
import struct
import sys

from wayland_client import Connection, milliseconds, run, serve

# The keymap, as the desktop compiles it from the XKB data that its own keyboards use.
KEYMAP = """xkb_keymap {
    xkb_keycodes { include "evdev+aliases(qwerty)" };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols { include "pc+us+inet(evdev)" };
};
"""

# Modifier names: the key that holds each, and its bit among the keymap's real modifiers.
MODIFIERS = {
    "shift": (42, 1 << 0),
    "ctrl": (29, 1 << 2),
    "alt": (56, 1 << 3),
    "logo": (125, 1 << 6),
}

# Linux input key codes of the US layout's keys, by XKB keysym name.
KEYS = {
    "Escape": 1, "BackSpace": 14, "Tab": 15, "Return": 28, "space": 57, "minus": 12,
    "equal": 13, "bracketleft": 26, "bracketright": 27, "semicolon": 39, "apostrophe": 40,
    "grave": 41, "backslash": 43, "comma": 51, "period": 52, "slash": 53,
    "Home": 102, "Up": 103, "Prior": 104, "Page_Up": 104, "Left": 105, "Right": 106,
    "End": 107, "Down": 108, "Next": 109, "Page_Down": 109, "Insert": 110, "Delete": 111,
    "KP_Enter": 96,
}
KEYS.update({str(digit): digit + 1 for digit in range(1, 10)})
KEYS["0"] = 11
for row, first in (("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44)):
    KEYS.update({letter: first + i for i, letter in enumerate(row)})
KEYS.update({f"F{n}": 58 + n for n in range(1, 11)})
KEYS.update({"F11": 87, "F12": 88})


def keymap_file():
    """The keymap in a memory file, with the terminating zero its size counts."""
    data = KEYMAP.encode() + b"\0"
    fd = os.memfd_create("orvane-test-keymap")
    os.write(fd, data)
    return fd, len(data)


def main():
    if len(sys.argv) != 1:
        sys.exit("usage: wayland_keyboard.py")
    wayland = Connection()
    registry = wayland.open_registry()
    seat = wayland.bind(registry, "wl_seat", 1)
    manager = wayland.bind(registry, "zwp_virtual_keyboard_manager_v1", 1)
    keyboard = wayland.new_id()
    wayland.send(manager, 0, struct.pack("<II", seat, keyboard))
    fd, size = keymap_file()
    wayland.send(keyboard, 0, struct.pack("<II", 1, size), fd=fd)  # XKB_V1
    os.close(fd)
    wayland.roundtrip()
    now = milliseconds()

    def key(code, down):
        wayland.send(keyboard, 1, struct.pack("<III", now(), code, 1 if down else 0))

    def modifiers(mask):
        wayland.send(keyboard, 2, struct.pack("<IIII", mask, 0, 0, 0))

    def perform(words):
        if words[0] != "press" or len(words) < 2:
            raise ValueError(f"unknown command {' '.join(words)}")
        *held, last = words[1:]
        unknown = [name for name in held if name not in MODIFIERS]
        if unknown or last not in KEYS:
            raise ValueError(f"unknown key {' '.join(unknown) or last}")
        mask = 0
        for name in held:
            code, bit = MODIFIERS[name]
            key(code, True)
            mask |= bit
            modifiers(mask)
        key(KEYS[last], True)
        key(KEYS[last], False)
        for name in reversed(held):
            code, bit = MODIFIERS[name]
            key(code, False)
            mask &= ~bit
            modifiers(mask)

    serve(wayland, perform)
    wayland.send(keyboard, 3)  # destroy
    wayland.roundtrip()


if __name__ == "__main__":
    run(main, "wayland_keyboard.py")
