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
# It speaks the Wayland wire protocol itself: it needs nothing but $WAYLAND_DISPLAY.
import os
import socket
import struct
import sys
import time

# Linux input button codes by X11 button number.
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}


class WaylandError(Exception):
    pass


class Connection:
    def __init__(self):
        path = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        if not path.startswith("/"):
            path = os.path.join(os.environ["XDG_RUNTIME_DIR"], path)
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.next_id = 2  # 1 is wl_display
        self.buffer = b""
        self.globals = {}

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, object_id, opcode, payload=b""):
        size = 8 + len(payload)
        self.socket.sendall(struct.pack("<II", object_id, size << 16 | opcode) + payload)

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def events(self):
        """Reads one batch of events: (object, opcode, payload) each."""
        chunk = self.socket.recv(65536)
        if not chunk:
            raise WaylandError("the desktop closed the connection")
        self.buffer += chunk
        while len(self.buffer) >= 8:
            object_id, word = struct.unpack_from("<II", self.buffer)
            size = word >> 16
            if len(self.buffer) < size:
                break
            payload, self.buffer = self.buffer[8:size], self.buffer[size:]
            yield object_id, word & 0xFFFF, payload

    def roundtrip(self, registry=None):
        """Sends wl_display.sync and reads events until its callback is done; records the
        registry's globals on the way and fails on a protocol error."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))
        while True:
            for object_id, opcode, payload in self.events():
                if object_id == 1 and opcode == 0:
                    _, code, length = struct.unpack_from("<III", payload)
                    message = payload[12:12 + length - 1].decode(errors="replace")
                    raise WaylandError(f"protocol error {code}: {message}")
                if object_id == registry and opcode == 0:
                    name, length = struct.unpack_from("<II", payload)
                    interface = payload[8:8 + length - 1].decode()
                    offset = 8 + length + (-length % 4)
                    (version,) = struct.unpack_from("<I", payload, offset)
                    self.globals[interface] = (name, version)
                if object_id == callback and opcode == 0:
                    return

    def bind(self, registry, interface, version):
        if interface not in self.globals:
            raise WaylandError(f"the desktop offers no {interface}")
        name, offered = self.globals[interface]
        object_id = self.new_id()
        self.send(registry, 0, struct.pack("<I", name) + self.string(interface) +
                  struct.pack("<II", min(version, offered), object_id))
        return object_id


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: wayland_pointer.py WIDTH HEIGHT")
    width, height = int(sys.argv[1]), int(sys.argv[2])
    wayland = Connection()
    registry = wayland.new_id()
    wayland.send(1, 1, struct.pack("<I", registry))
    wayland.roundtrip(registry)
    manager = wayland.bind(registry, "zwlr_virtual_pointer_manager_v1", 1)
    pointer = wayland.new_id()
    wayland.send(manager, 0, struct.pack("<II", 0, pointer))  # on the default seat
    wayland.roundtrip()
    start = time.monotonic()

    def now():
        return int((time.monotonic() - start) * 1000) & 0xFFFFFFFF

    for line in sys.stdin:
        words = line.split()
        try:
            if not words:
                continue
            if words[0] == "quit":
                break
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
                raise ValueError(f"unknown command {line.strip()}")
            wayland.send(pointer, 4, struct.pack("<I", now()))  # frame
            wayland.roundtrip()
            print("ok", flush=True)
        except (ValueError, KeyError) as error:
            print(f"error: {error}", flush=True)
    wayland.send(pointer, 8)  # destroy
    wayland.roundtrip()


if __name__ == "__main__":
    try:
        main()
    except (OSError, WaylandError) as error:
        sys.exit(f"wayland_pointer.py: {error}")
