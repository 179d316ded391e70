# demo.py: Orvane at work on a machine without a display: a private desktop, a sample window,
# the initial layouts pressed through their real shortcuts, each outcome printed, and
# screenshots of the panel, of the placed window and of the main window's general page.
#
#   python3 tools/demo.py <orvane> <shortcuts> <screenshot folder>
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from orvane_session import Session, SessionError, wait_until  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent


def main():
    orvane, shortcuts, folder = sys.argv[1:4]
    folder = Path(folder)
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
        session.stop_orvane()
    print()
    print("On a real X11 desktop, run tools/run.sh from a terminal in your session: it adds the")
    print("mover shortcut and starts Orvane, whose icon appears in the tray; a left click opens the")
    print("panel, a right click its menu; Ctrl+Alt+← Ctrl+Alt+→ Ctrl+Alt+↩ Ctrl+Alt+C place the")
    print("active window.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
