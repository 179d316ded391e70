# wayland_client.py: the little of the Wayland wire protocol that the test desktops' input
# programs (wayland_pointer.py, wayland_keyboard.py) speak: a connection to $WAYLAND_DISPLAY,
# requests, events, round trips and binding the registry's globals. It needs nothing but the
# standard library.
import array
import os
import socket
import struct
import sys
import time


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

    def send(self, object_id, opcode, payload=b"", fd=None):
        """Sends a request; `fd`, when given, goes along as the request's file descriptor."""
        size = 8 + len(payload)
        message = struct.pack("<II", object_id, size << 16 | opcode) + payload
        if fd is None:
            self.socket.sendall(message)
        else:
            self.socket.sendmsg([message], [(socket.SOL_SOCKET, socket.SCM_RIGHTS,
                                             array.array("i", [fd]))])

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

    def open_registry(self):
        """Asks for the registry and reads its globals; the registry's id, for bind()."""
        registry = self.new_id()
        self.send(1, 1, struct.pack("<I", registry))
        self.roundtrip(registry)
        return registry

    def bind(self, registry, interface, version):
        if interface not in self.globals:
            raise WaylandError(f"the desktop offers no {interface}")
        name, offered = self.globals[interface]
        object_id = self.new_id()
        self.send(registry, 0, struct.pack("<I", name) + self.string(interface) +
                  struct.pack("<II", min(version, offered), object_id))
        return object_id


def milliseconds():
    """A clock for input events' times: milliseconds since it was made, as 32 bits."""
    start = time.monotonic()
    return lambda: int((time.monotonic() - start) * 1000) & 0xFFFFFFFF


def serve(wayland, perform):
    """Reads commands, one a line on standard input, until "quit" or the input's end: each is
    done by perform(words) and answered "ok" once the desktop has taken it (a round trip), or
    "error: …" where perform refuses it (ValueError, KeyError)."""
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words == ["quit"]:
            break
        try:
            perform(words)
        except (ValueError, KeyError) as error:
            print(f"error: {error}", flush=True)
            continue
        wayland.roundtrip()
        print("ok", flush=True)


def run(main, program):
    """Runs a program's main, ending with its name and the error where the desktop fails it."""
    try:
        main()
    except (OSError, WaylandError) as error:
        sys.exit(f"{program}: {error}")
