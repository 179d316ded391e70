# sway_press_to_place.py: on sway, how long a shortcut takes to put a Wayland terminal at its
# target, against the same move made by a swaymsg process and by one IPC command on a socket
# already open, interleaved in one run; the ratio to the swaymsg process last.
#
#   python3 sway_press_to_place.py <orvane> <shortcuts> [presses=20]
#
# It starts the private sway of tools/sway-desktop.sh with orvane and foot. A move counts as done
# when sway's tree, read over IPC every millisecond on a connection of this program's own, first
# shows the window at its target (what sway reports is what it has asked of the client). The
# press is sent by a wtype process, whose start is counted, as swaymsg's is on its side. Each
# move starts from the other half, so Orvane's presses are first runs and never step to another
# size.
import json
import os
import socket
import statistics
import struct
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from orvane_session import wait_until  # noqa: E402
from sway_session import SwaySession, views  # noqa: E402

RUN_COMMAND, GET_TREE = 0, 4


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

        def timed(move, target):
            start = time.monotonic() * 1000
            move()
            elapsed = placed(target) - start
            settle(target)
            return elapsed

        env = dict(os.environ, **s.env)
        orvane_ms, swaymsg_ms, direct_ms = [], [], []
        timed(lambda: direct.ask(RUN_COMMAND, command.encode()), right)
        for _ in range(presses):
            swaymsg_ms.append(timed(lambda: subprocess.run(["swaymsg", command], env=env,
                                                           stdout=subprocess.DEVNULL, check=True),
                                    right))
            orvane_ms.append(timed(lambda: s.press("ctrl", "alt", "Left"), left))
            direct_ms.append(timed(lambda: direct.ask(RUN_COMMAND, command.encode()), right))
            orvane_ms.append(timed(lambda: s.press("ctrl", "alt", "Left"), left))

        def line(what, values):
            print(f"{what:<34} median {statistics.median(values):.1f} ms, "
                  f"min {min(values):.1f}, max {max(values):.1f}")

        print(f"moves: {presses} each side, {2 * presses} presses (Left Half, foot on {name}, "
              f"usable {w}x{h})")
        line("press -> placed, orvane:", orvane_ms)
        line("swaymsg process:", swaymsg_ms)
        line("IPC command on an open socket:", direct_ms)
        print(f"ratio orvane / swaymsg process: "
              f"{statistics.median(orvane_ms) / statistics.median(swaymsg_ms):.2f}")


if __name__ == "__main__":
    main()
