# grid_overlay.py: how long the grid overlay takes from its shortcut's key press to its grid
# drawn on both monitors, without a compositor (the overlay draws over a picture of the desktop)
# and under xcompmgr (translucent), and without a compositor while the main window is open (it is
# taken out of sight before the picture).
#
#   python3 grid_overlay.py <orvane> <shortcuts> [presses=20]
#
# One private desktop of two monitors (Xvfb, openbox, tint2) with an xclock in front and orvane
# started with the grid shortcut ⌃⌥G and its trace on. Each press goes through xdotool; the time
# is orvane's own, from the press reaching it (`pressed`) to both displays' grids painted and
# handed to the X server (`gridShown`). Escape closes the overlay between presses.
import statistics
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from orvane_session import Session, wait_until  # noqa: E402

# The two monitors of tools/desktop.sh; the first carries the tray panel's strut, which tint2 may
# leave out for a moment when a compositor starts.
AREAS = ((0, 0, 1440, 870), (0, 0, 1440, 900), (1440, 0, 1920, 1080))


def traced(session):
    """Each request's trace points: {request: {point: milliseconds}}."""
    requests = {}
    for line in session.orvane_stderr().splitlines():
        if line.startswith("orvane-trace:"):
            _, request, point, ms = line.split()
            requests.setdefault(int(request), {})[point] = float(ms)
    return requests


def press_until_shown(session, presses):
    """The medians and spread of `presses` openings, in milliseconds."""
    times = []
    for _ in range(presses):
        before = max(traced(session), default=0)
        session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+g")
        wait_until("the overlay drawn", lambda: "gridShown" in traced(session).get(before + 1, {}))
        points = traced(session)[before + 1]
        times.append(points["gridShown"] - points["pressed"])
        wait_until("the overlay to hold the keyboard", session.keyboard_is_grabbed)
        session.run("xdotool", "key", "Escape")
        wait_until("the overlay to close", lambda: not session.overlay_panels(AREAS))
        # The keyboard is back and the shortcut's grab is free again before the next press.
        wait_until("the keyboard to come back", lambda: not session.keyboard_is_grabbed())
        time.sleep(0.2)
    return statistics.median(times), min(times), max(times)


def main():
    orvane, shortcuts = sys.argv[1:3]
    presses = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    with Session(ROOT, orvane, shortcuts, tray=True, monitors="two") as session:
        session.start_orvane()
        session.install_mover_shortcut()  # so that the later start opens no welcome page
        session.env["ORVANE_TRACE"] = "1"
        session.restart_with_grid_keys(5, ["control", "option"])  # ⌃⌥G
        clock = session.start_clock()
        session.run("xdotool", "windowactivate", "--sync", clock)
        rows = [("no compositor", press_until_shown(session, presses))]

        status, _, err = session.orvane_command("settings")
        if status != 0:
            raise RuntimeError(f"orvane settings: status {status}, {err.strip()}")
        window = wait_until("the main window", session.main_window)
        session.run("xdotool", "windowactivate", "--sync", clock)
        rows.append(("no compositor, main window open", press_until_shown(session, presses)))
        session.close_window(window)
        session.run("xdotool", "windowactivate", "--sync", clock)

        session.start("xcompmgr")
        wait_until("the compositor",
                   lambda: '"xcompmgr"' in session.run("xwininfo", "-root", "-children"))
        session.run("xdotool", "windowactivate", "--sync", clock)
        rows.append(("xcompmgr", press_until_shown(session, presses)))

    print(f"{'grid shortcut -> drawn on both monitors':40} {'median':>9} {'min':>9} {'max':>9}")
    for name, (median, low, high) in rows:
        print(f"{name:40} {median:6.1f} ms {low:6.1f} ms {high:6.1f} ms")
    print(f"medians of {presses} presses; goal 50 ms with and without a compositor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
