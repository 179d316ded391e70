# tray_at_login_e2e.py: Orvane started before the desktop's tray, as at login when the panel
# starts alongside the applications: it says the icon will come, its shortcuts work meanwhile,
# its icon moves into the tray once one appears and the panel opens from it, and the icon comes
# back when the tray's panel restarts.
#
#   python3 tray_at_login_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import subprocess
import sys
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import Session, wait_until  # noqa: E402

# A tint2 panel with a system tray, as tools/desktop.sh --tray starts it.
TINT2RC = """panel_items = TS
panel_monitor = 1
panel_position = bottom center horizontal
panel_size = 100% 30
strut_policy = follow_size
panel_layer = top
systray_padding = 0 0 0
systray_icon_size = 22
"""


class TrayAtLogin(unittest.TestCase):
    def test_icon_moves_into_a_tray_that_appears_later_and_after_the_tray_restarts(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=False) as session:
            orvane = session.start_orvane()
            said = wait_until("the message on standard error", session.orvane_stderr)
            self.assertIn("Ctrl+Alt+↩", said, "the message names the shortcuts")

            # Until a tray exists the shortcuts work.
            session.install_mover_shortcut()
            session.close_window(wait_until("the welcome page", session.main_window, timeout=20))
            clock = session.start_clock()
            session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+Return")
            session.wait_for_frame(clock, session.usable_area())
            self.assertIsNone(session.tray_icon())

            config = Path(session.home) / "tint2rc"
            config.write_text(TINT2RC)
            for start in ("the tray appears", "the tray's panel restarts"):
                with self.subTest(start):
                    panel = session.start("tint2", "-c", str(config), stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
                    wait_until("Orvane's icon in the tray", session.tray_icon, timeout=20)
                    session.click_tray_icon()
                    wait_until("the panel", session.panel_window)
                    session.screenshot(Path(ARTIFACTS) / "tray-at-login-panel.png")
                    session.run("xdotool", "key", "Escape")
                    wait_until("the panel to close", lambda: session.panel_window() is None)
                    panel.terminate()
                    panel.wait(10)
                    wait_until("the icon to leave with the tray",
                               lambda: session.tray_icon() is None)

            self.assertIsNone(orvane.poll(), "orvane is still running")
            self.assertEqual(session.stop_orvane(), 0)
            self.assertEqual(session.orvane_stderr(), said, "said once")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
