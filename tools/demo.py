# demo.py: Orvane at work on a machine without a display: a private desktop, a sample window,
# the initial layouts pressed through their real shortcuts, each outcome printed, and
# screenshots of the panel, of the placed window, of the main window's general page and of the
# grid overlay during a drag.
#
#   python3 tools/demo.py <orvane> <shortcuts> <screenshot folder> [--docs <folder>]
#
# With --docs it also writes the README's pictures, panel.png (the panel alone) and
# main-window.png, into that folder (docs/), from this same run.
import shutil
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from orvane_session import Session, SessionError, wait_until  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent


def grid_overlay(session, window, folder, area):
    """Gives the grid a shortcut, opens the overlay over the sample window with it, drags over
    the middle four columns of the top half and saves a screenshot before the button comes up.
    The number of failures."""
    x, y, w, h = area
    session.restart_with_grid_keys(5, ["control", "option"])
    session.run("xdotool", "windowactivate", "--sync", window)
    print("Gave the grid overlay the shortcut Ctrl+Alt+G in the layout file and started Orvane again "
          "(the settings page sets it without a restart).")
    session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+g")
    try:
        wait_until("the grid overlay", lambda: session.overlay_panels({area}))
    except SessionError as error:
        print(f"  Ctrl+Alt+G: {error}")
        return 1
    time.sleep(0.3)
    # The standard 6 × 4 grid: from the cell (1, 0) to the cell (4, 1).
    start = (x + w * 3 // 12, y + h // 8)
    end = (x + w * 9 // 12, y + h * 3 // 8)
    shot = folder / "grid-overlay.png"
    session.drag(start, end, before_release=lambda: (time.sleep(0.3), session.screenshot(shot)))
    left, top = x + round(w / 6), y
    target = (left, top, x + round(w * 5 / 6) - left, y + round(h / 2) - top)
    try:
        session.wait_for_frame(window, target, timeout=10)
        print(f"  Dragged across four columns of the top half: the window is now at {target}.")
    except SessionError as error:
        print(f"  The drag on the grid: {error}")
        return 1
    print(f"Saved a screenshot of the grid overlay during the drag: {shot}.")
    return 0


def main():
    orvane, shortcuts, folder = sys.argv[1:4]
    folder = Path(folder)
    docs = Path(sys.argv[5]) if sys.argv[4:5] == ["--docs"] and len(sys.argv) > 5 else None
    print("No display here, so Orvane runs on a private virtual desktop (Xvfb with the openbox")
    print("window manager and a tint2 panel with a tray).")
    with Session(ROOT, orvane, shortcuts, tray=True) as session:
        session.start_orvane()
        print(f"Started orvane; its first start wrote {len(session.layouts())} layouts "
              f"to {session.layout_file().name}.")
        session.install_mover_shortcut()
        print("Installed the mover shortcut with the shortcuts stand-in, as Orvane's own install "
              "does.")
        # The first start opens the main window's welcome page; the sample window comes after it.
        welcome = wait_until("the welcome page", session.main_window, timeout=20)
        print("The first start opened the main window on its welcome page.")
        window = session.start_clock()
        x, y, w, h = session.usable_area()
        print(f"Opened a sample window (xclock) at {session.frame(window)}; the usable area is "
              f"{(x, y, w, h)}.")
        presses = [
            ("ctrl+alt+Left", "Ctrl+Alt+←", (x, y, w // 2, h)),
            ("ctrl+alt+Right", "Ctrl+Alt+→", (x + w - w // 2, y, w // 2, h)),
            ("ctrl+alt+c", "Ctrl+Alt+C", (x + (w - w // 2) // 2, y, w // 2, h)),
            ("ctrl+alt+Return", "Ctrl+Alt+↩", (x, y, w, h)),
        ]
        failures = 0
        for keys, glyphs, target in presses:
            session.run("xdotool", "key", "--clearmodifiers", keys)
            try:
                session.wait_for_frame(window, target, timeout=10)
                print(f"  {glyphs}: the window is now at {target}: placed.")
            except SessionError as error:
                failures += 1
                print(f"  {glyphs}: {error}")
        placed = session.screenshot(folder / "placed-window.png")
        session.click_tray_icon()
        panel_window, _ = wait_until("the panel", session.panel_window)
        time.sleep(0.3)
        panel = session.screenshot(folder / "panel.png")
        session.screenshot(folder / "panel-window.png", window=panel_window)
        session.press("Escape")
        wait_until("the panel to close", lambda: session.panel_window() is None)
        # The main window, open since the first start showed its welcome page: General is the
        # sidebar's seventh control (the add menu, the four layouts, Grid, General).
        session.activate(welcome)
        session.press(*["Tab"] * 7, "space")
        time.sleep(0.5)
        settings = session.screenshot(folder / "main-window.png", window=welcome)
        print(f"Saved screenshots: {placed} (the window after the last layout), {panel} "
              f"(the panel dropped from the tray icon, with the last outcome; panel-window.png "
              f"holds the panel alone) and {settings} (the main window's general settings).")
        if docs:
            docs.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(folder / "panel-window.png", docs / "panel.png")
            shutil.copyfile(settings, docs / "main-window.png")
            print(f"Wrote the README's pictures to {docs}.")
        failures += grid_overlay(session, window, folder, (x, y, w, h))
        session.stop_orvane()
    print()
    print("On a real X11 desktop, run tools/run.sh from a terminal in your session: it adds the")
    print("mover shortcut and starts Orvane, whose icon appears in the tray; a left click opens the")
    print("panel, a right click its menu; Ctrl+Alt+← Ctrl+Alt+→ Ctrl+Alt+↩ Ctrl+Alt+C place the")
    print("active window.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
