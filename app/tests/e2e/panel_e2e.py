# panel_e2e.py: the tray icon, its menu and the panel on a private desktop with tint2's black
# tray, the panel opened for the keyboard (from the command line and from its own shortcut,
# recorded in the settings with real key presses), the trace of a shortcut's request, and the
# mover's command kept waiting for the next press, which ends with Orvane.
#
#   python3 panel_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import json
import subprocess
import sys
import time
import unittest
import uuid
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import Session, wait_until  # noqa: E402

# General's place among the main window's sidebar controls on the initial layouts (the add
# menu, the four layouts, then Grid, General and About).
GENERAL_ROW = 7


def mean_lightness(path, rect):
    """The mean grey level (0 to 1) of the screenshot inside rect (x, y, w, h)."""
    x, y, w, h = rect
    out = subprocess.run(["convert", str(path), "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                          "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=True)
    return float(out.stdout)


def start_after_welcome(session):
    """Starts orvane on a fresh library and closes the welcome page that its first start opens
    once its check of the mover shortcut ends; a window that appears then takes the focus, which
    closes the panel and the tray menu and leaves a sample window inactive."""
    orvane = session.start_orvane()
    session.close_window(wait_until("the welcome page", session.main_window, timeout=20))
    return orvane


def start_with_layouts(session, names):
    """Starts orvane on a library of the initial layouts followed by layouts named `names`, with
    the mover shortcut installed, so that the start opens no welcome page."""
    session.start_orvane()
    session.install_mover_shortcut()
    session.stop_orvane()
    session.orvane_log.close()
    library = json.loads(session.layout_file().read_text())
    for name in names:
        library["layouts"].append({"id": str(uuid.uuid4()).upper(), "name": name,
                                   "action": {"type": "center"}})
    session.layout_file().write_text(json.dumps(library))
    return session.start_orvane()


class TrayAndPanel(unittest.TestCase):
    def test_the_icon_is_light_on_a_black_tray(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            session.start_orvane()
            icon = wait_until("the tray icon", session.tray_icon)
            x, y, w, h = session.client_geometry(icon)
            # The icon's solid left half, drawn once the tray has placed it.
            left = (x + w * 20 // 100, y + h * 35 // 100, w * 20 // 100, h * 30 // 100)
            shot = Path(ARTIFACTS) / "panel-e2e-tray.png"
            wait_until("a light icon", lambda: mean_lightness(session.screenshot(shot), left) > 0.6,
                       10, 0.2)
            self.assertLess(mean_lightness(shot, (x - 40, y, 20, h)), 0.2, "tint2's tray is black")

    def test_a_long_list_scrolls_in_a_panel_of_300_that_fits_the_screen(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            start_with_layouts(session, ["W" * 80] + [f"Layout {i}" for i in range(44)])
            wait_until("the tray icon", session.tray_icon)
            session.click_tray_icon()
            window, (px, py, pw, ph) = wait_until("the panel", session.panel_window)
            session.screenshot(Path(ARTIFACTS) / "panel-e2e-long-list.png")
            screen = session.run("xdotool", "getdisplaygeometry").split()
            self.assertEqual(pw, 300)
            self.assertGreaterEqual(py, 0)
            self.assertLessEqual(py + ph, int(screen[1]))

    def assert_opened_for_the_keyboard(self, session, icon, clock, shot):
        """The panel is open above the tray icon with its first row focused, and Return runs
        that row, Left Half, on the clock."""
        _, (px, py, pw, ph) = wait_until("the panel", session.panel_window)
        # Above the tray at the bottom of the screen, reaching across the icon.
        self.assertLessEqual(py + ph, icon[1])
        self.assertTrue(px <= icon[0] + icon[2] and icon[0] <= px + pw, (px, pw, icon))
        session.screenshot(Path(ARTIFACTS) / shot)
        wait_until("the panel to have the keyboard focus", lambda: session.run(
            "xdotool", "getwindowfocus", check=False).strip() == session.panel_window()[0])
        session.press("Return")
        x, y, width, height = session.usable_area()
        session.wait_for_frame(clock, (x, y, width // 2, height))

    def test_orvane_panel_opens_it_below_the_icon_for_the_keyboard(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            session.install_mover_shortcut()
            start_after_welcome(session)
            icon = session.client_geometry(wait_until("the tray icon", session.tray_icon))
            clock = session.start_clock()
            self.assertEqual(session.orvane_command("panel")[0], 0)
            self.assert_opened_for_the_keyboard(session, icon, clock,
                                                "panel-e2e-from-the-command-line.png")

    def test_its_shortcut_recorded_in_the_settings_opens_and_closes_it(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            orvane = start_with_layouts(session, [])
            icon = session.client_geometry(wait_until("the tray icon", session.tray_icon))
            self.assertNotIn("panelKeys", json.loads(session.layout_file().read_text()))

            # The settings' general page from the keyboard: its General row, then About, the
            # page's first field (the spacing), the edges switch, the undo shortcut and the
            # panel's.
            self.assertEqual(session.orvane_command("settings")[0], 0)
            window = wait_until("the main window", session.main_window, timeout=20)
            session.activate(window)
            session.press(*["Tab"] * GENERAL_ROW, "space")
            time.sleep(0.5)
            session.press(*["Tab"] * 5, "space", "ctrl+alt+p")
            wait_until("the panel's shortcut in the layout file", lambda: json.loads(
                session.layout_file().read_text()).get("panelKeys") == {
                    "keyCode": 35, "modifiers": ["control", "option"]})
            session.screenshot(Path(ARTIFACTS) / "panel-e2e-recorded.png")
            session.close_window(window)

            clock = session.start_clock()
            session.press("ctrl+alt+p")
            wait_until("the panel", session.panel_window)
            session.press("ctrl+alt+p")
            wait_until("the panel to close", lambda: session.panel_window() is None)
            session.activate(clock)
            session.press("ctrl+alt+p")
            self.assert_opened_for_the_keyboard(session, icon, clock,
                                                "panel-e2e-from-its-shortcut.png")
            self.assertIsNone(orvane.poll(), "orvane is still running")
            self.assertEqual(session.stop_orvane(), 0)

    def test_the_tray_menus_quit_shortcut_works_while_it_is_open(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            orvane = start_after_welcome(session)
            wait_until("the tray icon", session.tray_icon)
            session.click_tray_icon(button=3)
            wait_until("the menu", lambda: session.run(
                "xdotool", "search", "--onlyvisible", "--classname", "orvane",
                check=False).split().__len__() >= 2)
            session.run("xdotool", "key", "ctrl+q")
            wait_until("orvane to quit", lambda: orvane.poll() is not None, 10)
            self.assertEqual(orvane.returncode, 0)


class Trace(unittest.TestCase):
    def test_a_shortcut_press_prints_its_steps_in_order(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            session.env["ORVANE_TRACE"] = "1"
            session.install_mover_shortcut()
            start_after_welcome(session)
            clock = session.start_clock()
            x, y, width, height = session.usable_area()
            session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+Left")
            session.wait_for_frame(clock, (x, y, width // 2, height))
            wait_until("the outcome in the trace", lambda: "published" in session.orvane_stderr())
            points = [line.split() for line in session.orvane_stderr().splitlines()
                      if line.startswith("orvane-trace: 1 ")]
            names = [p[2] for p in points]
            times = [float(p[3]) for p in points]
            # The mover's run command waits ahead of the press, or starts at the press (before
            # the plan is ready or after), or with the request; it is given the request once
            # planned.
            self.assertEqual(names[0], "pressed", names)
            self.assertIn("planned", names)
            self.assertEqual(names[-4:], ["requested", "exited", "readBack", "published"], names)
            self.assertLess(names.index("planned"), names.index("requested"), names)
            self.assertEqual(times, sorted(times))


def stand_ins(parent):
    """The shortcuts stand-ins that process `parent` runs, those that have ended left out."""
    out = subprocess.run(["pgrep", "-P", str(parent), "-x", "shortcuts"], capture_output=True,
                         text=True)
    return [pid for pid in map(int, out.stdout.split()) if running(pid)]


def running(pid):
    try:
        state = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return False
    return state not in ("Z", "X")


class MoverCommand(unittest.TestCase):
    def test_the_one_waiting_for_the_next_press_ends_with_orvane_and_moves_nothing(self):
        for ending in ("quit", "crash"):
            with self.subTest(ending), Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
                session.install_mover_shortcut()
                orvane = start_after_welcome(session)
                first = wait_until("a stand-in waiting", lambda: stand_ins(orvane.pid))
                clock = session.start_clock()
                x, y, width, height = session.usable_area()
                left = (x, y, width // 2, height)
                session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+Left")
                session.wait_for_frame(clock, left)
                # The press took the one waiting; another waits for the next press.
                spare = wait_until("the next stand-in waiting",
                                   lambda: [p for p in stand_ins(orvane.pid) if p not in first])
                if ending == "quit":
                    session.stop_orvane()
                else:
                    orvane.kill()
                    orvane.wait()
                wait_until("the stand-in to end", lambda: not any(map(running, spare)))
                self.assertEqual(session.frame(clock), left)


if __name__ == "__main__":
    Path(ARTIFACTS).mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
