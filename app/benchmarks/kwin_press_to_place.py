# kwin_press_to_place.py: on KDE Plasma (KWin on Wayland), how long a shortcut takes to put a
# Wayland Qt window at its target, against the same move made by a KWin script that a shell
# loads and runs with gdbus, as one whole process, interleaved in one run; the ratio last.
#
#   python3 kwin_press_to_place.py <orvane> <shortcuts> <kwin-input> [presses=20]
#
# It starts the private KWin of tools/kwin-desktop.sh with orvane and Qt Linguist. A watcher
# script inside KWin prints each change of the window's frame to KWin's log, which this program
# reads every millisecond; a move counts as done when the first frame that is its target shows.
# The press is sent by kwin-input (its start is counted, as the gdbus process's start is on the
# other side). Both sides wait for the same log, so its delay is in both.
import json
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from kwin_session import KWinSession  # noqa: E402
from orvane_session import wait_until  # noqa: E402

WATCHER = """
function watch(c) {
  if (String(c.resourceClass) !== "linguist") return;
  c.frameGeometryChanged.connect(function () {
    var g = c.frameGeometry;
    print("bench-frame " + Date.now() + " " + g.x + " " + g.y + " " + g.width + " " + g.height);
  });
}
var all = workspace.clientList();
for (var i = 0; i < all.length; ++i) watch(all[i]);
workspace.clientAdded.connect(watch);
"""

# The other side: one shell process that writes nothing and loads a prepared script.
DIRECT = """gdbus call --session -d org.kde.KWin -o /Scripting \
  -m org.kde.kwin.Scripting.loadScript "$1" "$2" >/dev/null
gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.start >/dev/null
"""


def main():
    orvane, shortcuts, kwin_input = sys.argv[1:4]
    presses = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    with KWinSession(ROOT, orvane, shortcuts, kwin_input) as s, \
            tempfile.TemporaryDirectory() as folder:
        log = Path(s.state) / "kwin.log"
        s.start_orvane()
        s.start_window("env", "QT_QPA_PLATFORM=wayland", "/usr/lib/qt6/bin/linguist",
                       app="linguist")
        watcher = Path(folder) / "watcher.js"
        watcher.write_text(WATCHER)
        s.run("sh", "-c", DIRECT, "sh", str(watcher), "orvane-bench-watcher")
        (frame, usable), = [sc for sc in s.screens()
                            if sc[0][0] <= s.frame("linguist")[0] < sc[0][0] + sc[0][2]]
        x, y, w, h = usable
        halves = {"ctrl+alt+Left": (x, y, round(w / 2), h),
                  "ctrl+alt+Right": (x + round(w / 2), y, round(w / 2), h)}

        def placed_at(target, offset):
            """This process's time (ms) when KWin's log, past byte `offset`, first shows the
            window at `target`. KWin writes each line as it happens (other programs' lines may
            lack their ends); the log is read every millisecond."""
            def seen():
                with open(log, "rb") as f:
                    f.seek(offset)
                    text = f.read().decode(errors="replace")
                for match in re.finditer(r"bench-frame \d+ (\S+) (\S+) (\S+) (\S+)", text):
                    if tuple(round(float(v)) for v in match.groups()) == target:
                        return time.monotonic() * 1000
                return None
            return wait_until(f"the window at {target}", seen, timeout=20, interval=0.001)

        def end_of_log():
            return log.stat().st_size

        # Orvane moves the window from the right half to the left one, the direct script back:
        # each press is a first run of Left Half (the window is not where Orvane put it), so it
        # never steps to another size.
        left, right = halves["ctrl+alt+Left"], halves["ctrl+alt+Right"]
        orvane_ms, direct_ms = [], []
        for i in range(presses + 1):
            script = Path(folder) / f"move{i}.js"
            script.write_text(f"""var c = workspace.clientList();
for (var j = 0; j < c.length; ++j) if (String(c[j].resourceClass) === "linguist")
  c[j].frameGeometry = {json.dumps(dict(zip(("x", "y", "width", "height"), right)))};""")
            before = end_of_log()
            start = time.monotonic() * 1000
            s.run("sh", "-c", DIRECT, "sh", str(script), f"orvane-bench-{i}")
            elapsed = placed_at(right, before) - start
            s.run("gdbus", "call", "--session", "-d", "org.kde.KWin", "-o", "/Scripting", "-m",
                  "org.kde.kwin.Scripting.unloadScript", f"orvane-bench-{i}")
            if i > 0:  # the first move only puts the window in its starting place
                direct_ms.append(elapsed)
            if i == presses:
                break
            before = end_of_log()
            start = time.monotonic() * 1000
            s.press("key", "ctrl+alt+Left")
            orvane_ms.append(placed_at(left, before) - start)

        orvane_median = statistics.median(orvane_ms)
        direct_median = statistics.median(direct_ms)
        print(f"presses: {presses} (Left Half, Qt Linguist on Wayland, one screen of 1920x1080)")
        print(f"press -> placed, orvane:          median {orvane_median:.1f} ms, "
              f"min {min(orvane_ms):.1f}, max {max(orvane_ms):.1f}")
        print(f"script loaded and run by gdbus:   median {direct_median:.1f} ms, "
              f"min {min(direct_ms):.1f}, max {max(direct_ms):.1f}")
        print(f"ratio orvane / gdbus script: {orvane_median / direct_median:.2f}")


if __name__ == "__main__":
    main()
