# orvane_e2e.py: the real orvane on a private desktop: its first start, its shortcuts moving a
# real window, the panel opened from the tray, and the message when the desktop has no tray.
#
#   python3 orvane_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import sys
import time
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import Session, wait_until  # noqa: E402

# The theme's positive green of the light appearance, in which the outcome line draws the
# check mark of a window placed: sRGB (0.18, 0.612, 0.333).
POSITIVE = (46, 156, 85)


class FirstStartAndShortcuts(unittest.TestCase):
    def test_initial_layouts_move_a_window_and_the_panel_reports_it(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            orvane = session.start_orvane()
            names = [layout["name"] for layout in session.layouts()]
            self.assertEqual(len(names), 4, names)

            session.install_mover_shortcut()
            # A fresh library opens the welcome page; closed before a window is placed.
            session.close_window(wait_until("the welcome page", session.main_window, timeout=20))
            clock = session.start_clock()
            x, y, width, height = session.usable_area()
            self.assertLess(height, 900, "the tray panel reserves its strut")

            # The left-half shortcut, pressed again, steps through two thirds and one third.
            for fraction in (1 / 2, 2 / 3, 1 / 3):
                session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+Left")
                session.wait_for_frame(clock, (x, y, round(width * fraction), height))
            session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+Return")
            session.wait_for_frame(clock, (x, y, width, height))
            session.screenshot(Path(ARTIFACTS) / "e2e-placed-window.png")

            # The panel drops from the tray icon and shows the outcome of the last run.
            session.click_tray_icon()
            panel, frame = wait_until("the panel", session.panel_window)
            time.sleep(0.3)  # one more frame drawn, for the screenshot
            shot = session.screenshot(Path(ARTIFACTS) / "e2e-panel.png")
            self.assertGreater(session.count_colour(shot, frame, POSITIVE), 20,
                               "the outcome line shows a placed window's check mark")
            session.run("xdotool", "key", "Escape")
            wait_until("the panel to close", lambda: session.panel_window() is None)

            self.assertIsNone(orvane.poll(), "orvane is still running")
            self.assertEqual(session.stop_orvane(), 0)
            self.assertEqual(session.orvane_stderr(), "")


class WithoutATray(unittest.TestCase):
    def test_says_once_how_to_reach_it_and_keeps_running(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=False) as session:
            orvane = session.start_orvane()
            text = wait_until("the message on standard error", session.orvane_stderr)
            self.assertIn("Ctrl+Alt+←", text, "the message names the shortcuts")
            self.assertIsNone(orvane.poll())
            self.assertEqual(session.stop_orvane(), 0)
            self.assertEqual(session.orvane_stderr(), text, "said once")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
