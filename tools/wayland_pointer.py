#!/usr/bin/env python3
# wayland_pointer.py: a pointer for a wlroots desktop that has no input devices (a headless
# sway): a Wayland client that makes a virtual pointer (zwlr_virtual_pointer_manager_v1) and moves
# and clicks it as told, one command a line on standard input:
#
#   move X Y        the pointer to X, Y in the desktop's layout (the outputs' global points)
#   press | release the left button (press 3 / release 3: another button, by X11 number)
#   quit
#
# Each command is answered "ok" once the desktop has taken it (a round trip), or "error: …".
# The pointer lasts as long as the program, so that a press and the moves after it make a drag.
#
#   python3 wayland_pointer.py WIDTH HEIGHT    the size of the layout's bounding box
#
# It speaks the Wayland wire protocol itself (wayland_client.py): it needs nothing but
# $WAYLAND_DISPLAY.
import struct
import sys

from wayland_client import Connection, milliseconds, run, serve

# Linux input button codes by X11 button number.
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: wayland_pointer.py WIDTH HEIGHT")
    width, height = int(sys.argv[1]), int(sys.argv[2])
    wayland = Connection()
    registry = wayland.open_registry()
    manager = wayland.bind(registry, "zwlr_virtual_pointer_manager_v1", 1)
    pointer = wayland.new_id()
    wayland.send(manager, 0, struct.pack("<II", 0, pointer))  # on the default seat
    wayland.roundtrip()
    now = milliseconds()

    def perform(words):
        if words[0] == "move" and len(words) == 3:
            x, y = int(words[1]), int(words[2])
            if not (0 <= x <= width and 0 <= y <= height):
                raise ValueError(f"{x}, {y} is outside the layout")
            wayland.send(pointer, 1, struct.pack("<IIIII", now(), x, y, width, height))
        elif words[0] in ("press", "release") and len(words) <= 2:
            button = BUTTONS[int(words[1]) if len(words) == 2 else 1]
            wayland.send(pointer, 2, struct.pack("<III", now(), button,
                                                 1 if words[0] == "press" else 0))
        else:
            raise ValueError(f"unknown command {' '.join(words)}")
        wayland.send(pointer, 4, struct.pack("<I", now()))  # frame

    serve(wayland, perform)
    wayland.send(pointer, 8)  # destroy
    wayland.roundtrip()


if __name__ == "__main__":
    run(main, "wayland_pointer.py")
