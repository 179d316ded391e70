# sway_press_to_place.py: on sway, how long a shortcut takes to put a Wayland terminal at its
# target, against the same move made by a swaymsg process and by one IPC command on a socket
# already open, interleaved in one run; the ratio to the swaymsg process last.
#
#   python3 sway_press_to_place.py <orvane> <shortcuts> [presses=20]
#
# It starts the private sway of tools/sway-desktop.sh with orvane and foot. A move counts as done
# when sway's tree, read over IPC every millisecond on a connection of this program's own, first
# shows the window at its target (what sway reports is what it has asked of the client). The
# press is sent by a wtype process, whose start is counted, as swaymsg's is on its side; the
# moment sway has matched the keys (its `binding` event, heard on another connection) is taken
# too, so that Orvane's own part, from the binding to the placed window, shows apart from the
# keyboard's. Each move starts from the other half, so Orvane's presses are first runs and never
# step to another size.
import json
import os
import socket
import statistics
import struct
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from orvane_session import wait_until  # noqa: E402
from sway_session import SwaySession, views  # noqa: E402

RUN_COMMAND, SUBSCRIBE, GET_TREE = 0, 2, 4


class Ipc:
    """One i3-ipc connection: "i3-ipc", length and type, JSON."""

    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)

    def ask(self, kind, payload=b""):
        self.socket.sendall(b"i3-ipc" + struct.pack("=II", len(payload), kind) + payload)
        header = self._read(14)
        length, _ = struct.unpack("=II", header[6:])
        return json.loads(self._read(length))

    def event(self):
        """The next event, read whole."""
        header = self._read(14)
        length, _ = struct.unpack("=II", header[6:])
        return json.loads(self._read(length))

    def _read(self, count):
        data = b""
        while len(data) < count:
            chunk = self.socket.recv(count - len(data))
            if not chunk:
                raise OSError("sway closed the connection")
            data += chunk
        return data


def main():
    orvane, shortcuts = sys.argv[1:3]
    presses = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    with SwaySession(ROOT, orvane, shortcuts) as s:
        s.write_library([("Left Half", {"type": "place", "placement": {
            "x": {"unit": "fraction", "value": 0}, "y": {"unit": "fraction", "value": 0},
            "width": {"unit": "fraction", "value": 0.5},
            "height": {"unit": "fraction", "value": 1}}}, 123)])
        s.install_mover_shortcut()
        s.start_orvane()
        foot = s.launch("foot --app-id bench")
        s.focus(foot["id"])
        name, (x, y, w, h) = s.usable_areas()[0]
        left, right = (x, y, w // 2, h), (x + w // 2, y, w - w // 2, h)
        watch = Ipc(s.env["SWAYSOCK"])
        direct = Ipc(s.env["SWAYSOCK"])
        bindings = Ipc(s.env["SWAYSOCK"])
        bindings.ask(SUBSCRIBE, b'["binding"]')
        bound = []  # when sway matched each press, this process's time (ms)

        def listen():
            """Times each binding event as it arrives, on a thread of its own."""
            try:
                while True:
                    bindings.event()
                    bound.append(time.monotonic() * 1000)
            except (OSError, ValueError):
                pass  # the desktop has gone
        threading.Thread(target=listen, daemon=True).start()
        command = (f"[con_id={foot['id']}] resize set width {right[2]} px height {right[3]} px, "
                   f"move absolute position {right[0]} {right[1]}")

        def placed(target):
            """This process's time (ms) when sway's tree first shows the window at `target`."""
            def seen():
                for view in views(watch.ask(GET_TREE)):
                    if view["id"] == foot["id"] and view["frame"] == target:
                        return time.monotonic() * 1000
                return None
            return wait_until(f"the window at {target}", seen, timeout=20, interval=0.001)

        def settle(target):
            s.steady_frame(foot["id"], target)

        def timed(move, target, since_binding=None):
            start = time.monotonic() * 1000
            process = move()
            at = placed(target)
            if isinstance(process, subprocess.Popen):
                process.wait(20)
            if since_binding is not None:
                # Orvane acts on the binding event, so it came before the window was placed.
                if not bound or bound[-1] < start:
                    raise RuntimeError("no binding event before the window was placed")
                since_binding.append(at - bound[-1])
            settle(target)
            return at - start

        env = dict(os.environ, **s.env)

        def press():
            """Ctrl+Alt+Left on sway's virtual keyboard, as SwaySession.press does, left running
            so that the binding event is heard while it arrives."""
            return subprocess.Popen(["wtype", "-M", "ctrl", "-M", "alt", "-k", "Left", "-m", "alt",
                                     "-m", "ctrl"], env=env)
        orvane_ms, swaymsg_ms, direct_ms, binding_ms = [], [], [], []
        timed(lambda: direct.ask(RUN_COMMAND, command.encode()), right)
        for _ in range(presses):
            swaymsg_ms.append(timed(lambda: subprocess.run(["swaymsg", command], env=env,
                                                           stdout=subprocess.DEVNULL, check=True),
                                    right))
            orvane_ms.append(timed(press, left, binding_ms))
            direct_ms.append(timed(lambda: direct.ask(RUN_COMMAND, command.encode()), right))
            orvane_ms.append(timed(press, left, binding_ms))

        def line(what, values):
            print(f"{what:<34} median {statistics.median(values):.1f} ms, "
                  f"min {min(values):.1f}, max {max(values):.1f}")

        print(f"moves: {presses} each side, {2 * presses} presses (Left Half, foot on {name}, "
              f"usable {w}x{h})")
        line("press -> placed, orvane:", orvane_ms)
        line("  of which binding -> placed:", binding_ms)
        line("swaymsg process:", swaymsg_ms)
        line("IPC command on an open socket:", direct_ms)
        print(f"ratio orvane from the binding / swaymsg process: "
              f"{statistics.median(binding_ms) / statistics.median(swaymsg_ms):.2f}")
        print(f"ratio orvane / swaymsg process: "
              f"{statistics.median(orvane_ms) / statistics.median(swaymsg_ms):.2f}")


if __name__ == "__main__":
    main()
