# start_and_panel.py: how long orvane takes from its start to its tray icon, and from a click on
# the icon to the panel on screen, with libraries of several sizes.
#
#   python3 start_and_panel.py <orvane> <shortcuts> [sizes=4,100,10000] [clicks=10]
#
# Each size runs on its own private desktop (Xvfb, openbox, tint2): a layout file of that many
# layouts (the initial four, then copies of them without shortcuts, every tenth with a shortcut
# of its own), orvane started on it, the time until its icon is mapped in the tray, then the
# median over `clicks` clicks of the time until the panel is mapped (up to 1,000 layouts). Times are polled with
# xdotool, a few milliseconds at a time, so they are upper bounds by that much.
import json
import statistics
import sys
import time
import uuid
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from orvane_session import Session, wait_until  # noqa: E402

# Virtual key codes of letters and digits that make shortcuts of their own with ⌃⌥⇧⌘.
KEY_CODES = [0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23]


def library(initial, size):
    layouts = list(initial["layouts"])
    i = 0
    while len(layouts) < size:
        copy = dict(initial["layouts"][i % len(initial["layouts"])])
        copy["id"] = str(uuid.uuid4()).upper()
        copy["name"] = f"{copy['name']} {len(layouts)}"
        copy.pop("keys", None)
        if i % 10 == 0:
            copy["keys"] = {"keyCode": KEY_CODES[(i // 10) % len(KEY_CODES)],
                            "modifiers": ["control", "option", "shift", "command"]}
        layouts.append(copy)
        i += 1
    return dict(initial, layouts=layouts[:size])


def visible_panel(session):
    return session.panel_window() is not None


def measure(orvane, shortcuts, size, clicks, initial):
    with Session(ROOT, orvane, shortcuts, tray=True) as session:
        if initial is not None:
            path = session.layout_file()
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(json.dumps(library(initial, size)))
        session.env["ORVANE_TRACE"] = "1"
        start = time.monotonic()
        session.orvane_log = open(session.home / "orvane.stderr", "w+")
        session.orvane_process = session.start(str(session.orvane), stderr=session.orvane_log)
        wait_until("the tray icon", session.tray_icon, 120, 0.002)
        icon = time.monotonic() - start
        if initial is None:
            initial = session.layouts() and json.loads(session.layout_file().read_text())
        # The tray embeds the icon a moment after it is mapped; a click before that is lost.
        time.sleep(1)
        panel = []
        tray = session.tray_icon()
        # The panel's own goals stop at a hundred layouts; ten thousand rows are for start-up.
        for _ in range(clicks if size <= 1000 else 0):
            begin = time.monotonic()
            session.run("xdotool", "mousemove", "--window", tray, "8", "8", "click", "1")
            wait_until(f"the panel ({size} layouts, click {len(panel) + 1})",
                       lambda: visible_panel(session), 30, 0.001)
            panel.append(time.monotonic() - begin)
            session.run("xdotool", "key", "Escape")
            wait_until(f"the panel to close ({size} layouts)", lambda: not visible_panel(session),
                       10, 0.005)
            # A second click within the double-click interval is a double click, not a click.
            time.sleep(0.6)
        # The trace's times from the tray's click reaching orvane to the panel drawn.
        points = [line.split() for line in session.orvane_stderr().splitlines()
                  if line.startswith("orvane-trace:")]
        clicked = [float(p[3]) for p in points if p[2] == "panelClicked"]
        shown = [float(p[3]) for p in points if p[2] == "panelShown"]
        traced = [b - a for a, b in zip(clicked, shown)]
        median = statistics.median(traced) if traced else None
        return icon, (statistics.median(panel), median) if panel else None, initial


def main():
    orvane, shortcuts = sys.argv[1:3]
    sizes = [int(n) for n in (sys.argv[3] if len(sys.argv) > 3 else "4,100,10000").split(",")]
    clicks = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    # The initial library, as orvane writes it at its first start.
    _, _, initial = measure(orvane, shortcuts, 4, 1, None)
    for size in sizes:
        icon, panel, _ = measure(orvane, shortcuts, size, clicks, initial)
        opened = ""
        if panel is not None:
            polled, traced = panel
            opened = f"; panel {polled * 1000:.0f} ms after the click, polled (median of {clicks})"
            if traced is not None:
                opened += f", {traced:.1f} ms from the click reaching orvane to drawn (trace)"
        print(f"{size} layouts: tray icon {icon * 1000:.0f} ms after the start{opened}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
