# start_and_panel.py: how orvane grows with its library: from its start to its tray icon, from a
# click on the icon to the panel on screen, from `orvane settings` to the main window on screen,
# and its resident memory once started, once the main window has been shown and after five
# edits (a gap typed in the settings five times, each saved with the whole library), with
# libraries of 4, 1,000, 10,000 and 100,000 layouts (the layout file's size is printed beside the
# memory).
#
#   python3 start_and_panel.py <orvane> <shortcuts> [sizes=4,1000,10000,100000] [clicks=10]
#
# Each size runs on its own private desktop (Xvfb, openbox, tint2): a layout file of that many
# layouts (the initial four, then copies of them without shortcuts, every tenth with a shortcut
# of its own), orvane started on it, the time until its icon is mapped in the tray, then the
# median over `clicks` clicks of the time until the panel is mapped, and of `clicks` openings of
# the main window (closed with Ctrl+W in between), beside the first opening alone, which
# measures the pages' height before the window's height is remembered. Times are polled with
# xdotool, a few milliseconds at a time, so they are upper bounds by that much; the panel's time
# from the click reaching orvane to the panel drawn is also read from orvane's trace.
import json
import statistics
import sys
import time
import uuid
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from orvane_session import Session, SessionError, wait_until  # noqa: E402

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


def resident_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


# Shift+Tab presses from the General page's start to its Gap field: the chain wraps to the
# page's last control and goes back through the updates, general, shortcuts and spacing rows.
TABS_BACK_TO_GAP = 10
EDITS = 5


def spacing_points(session):
    try:
        return json.loads(session.layout_file().read_text())["spacing"]["points"]
    except (OSError, ValueError, KeyError):
        return None


def resident_after_edits(session, size):
    """Types EDITS spacings into the General page's Gap field, one after another, each saved
    (the whole library written) before the next; the resident memory after the last. None when
    the field was not where the keys went (the file's spacing did not follow)."""
    session.orvane_command("settings", timeout=300)
    window = wait_until(f"the main window ({size} layouts)", session.main_window, 300)
    session.activate(window)
    session.press(*["shift+Tab"] * TABS_BACK_TO_GAP)
    for points in range(1, EDITS + 1):
        # Tab leaves the field, one control on: Shift+Tab comes back to it.
        session.press(*(["shift+Tab"] if points > 1 else []), "ctrl+a", str(points), "Tab")
        try:
            wait_until(f"the gap of {points} saved", lambda: spacing_points(session) == points,
                       60, 0.05)
        except SessionError:
            session.close_window(window)
            return None
    resident = resident_kib(session.orvane_process.pid)
    session.close_window(window)
    return resident


def visible_panel(session):
    return session.panel_window() is not None


def measure(orvane, shortcuts, size, clicks, initial):
    with Session(ROOT, orvane, shortcuts, tray=True) as session:
        if initial is not None:
            path = session.layout_file()
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(json.dumps(library(initial, size)))
            # A library that exists and the mover shortcut installed: a later start, without
            # the welcome page.
            session.install_mover_shortcut()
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
        resident = resident_kib(session.orvane_process.pid)
        for _ in range(clicks):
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

        # The main window, asked for as the panel's Settings or a second start does.
        opened = []
        for _ in range(clicks):
            begin = time.monotonic()
            status, _, err = session.orvane_command("settings", timeout=300)
            if status != 0:
                raise RuntimeError(f"orvane settings: status {status}, {err.strip()}")
            window = wait_until(f"the main window ({size} layouts)", session.main_window, 300,
                                0.002)
            opened.append(time.monotonic() - begin)
            with_window = resident_kib(session.orvane_process.pid)
            session.close_window(window)
        # The library as it was given, before orvane writes it in its own (indented) form.
        file_size = session.layout_file().stat().st_size
        edited = resident_after_edits(session, size)
        return {"icon": icon, "panel": statistics.median(panel), "panel traced": median,
                "main window": statistics.median(opened), "first main window": opened[0],
                "resident": resident,
                "resident after main window": with_window, "resident after edits": edited,
                "file": file_size}, initial


def main():
    orvane, shortcuts = sys.argv[1:3]
    sizes = [int(n) for n in (sys.argv[3] if len(sys.argv) > 3 else "4,1000,10000,100000")
             .split(",")]
    clicks = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    # The initial library, as orvane writes it at its first start.
    _, initial = measure(orvane, shortcuts, 4, 1, None)
    print(f"{'layouts':>8} {'tray icon':>10} {'panel':>8} {'(trace)':>8} {'main window':>12} "
          f"{'(first)':>9} {'resident':>9} {'main open':>10} {'edited':>8} {'file':>9}")
    for size in sizes:
        r, _ = measure(orvane, shortcuts, size, clicks, initial)
        traced = f"{r['panel traced']:6.1f}" if r["panel traced"] is not None else "   -  "
        edited = (f"{r['resident after edits'] / 1024:4.0f} MiB"
                  if r["resident after edits"] is not None else "     -  ")
        print(f"{size:8} {r['icon'] * 1000:7.0f} ms {r['panel'] * 1000:5.0f} ms {traced} ms "
              f"{r['main window'] * 1000:9.0f} ms {r['first main window'] * 1000:6.0f} ms "
              f"{r['resident'] / 1024:6.0f} MiB "
              f"{r['resident after main window'] / 1024:7.0f} MiB {edited} "
              f"{r['file'] / 2**20:6.1f} MiB",
              flush=True)
    print(f"medians of {clicks}; goals at 10,000: tray icon 300 ms, panel 50 ms, main window "
          f"300 ms; at 100,000: tray icon 2.5 s, main window 1.5 s; memory at most twice the "
          f"4-layout figure plus the file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
