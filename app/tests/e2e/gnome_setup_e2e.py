# gnome_setup_e2e.py: Orvane's setup on GNOME Shell. The extension is installed (as the package
# installs it) but not enabled: Orvane's mover counts as not installed, and no layout runs; the
# welcome page's install, clicked, enables the extension, which the shell loads
# at once (it was there at login); Orvane picks it up by itself, and its shortcuts place a window
# without Orvane being started again.
#
#   python3 gnome_setup_e2e.py <source dir> <orvane> <shortcuts> <artifact dir> <extension folder>
import sys
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS, EXTENSION = sys.argv[1:6]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from gnome_session import GnomeSession  # noqa: E402
from orvane_session import wait_until  # noqa: E402

# The welcome page's install button, in the main window's own points (its first card's first
# row, at the right end: the page's layout is Orvane's own, the same on every desktop). A click
# rather than Tab presses: whether the window's first control has the focus already when the
# first Tab arrives depends on when Qt handles the window's activation.
INSTALL_BUTTON = (690, 127)


class Setup(unittest.TestCase):
    def test_the_welcome_page_enables_the_extension_and_orvane_picks_it_up(self):
        with GnomeSession(ROOT, ORVANE, SHORTCUTS, EXTENSION, monitors="one",
                          enabled=False) as session:
            self.assertFalse(session.extension_present())
            xterm = session.start("xterm", "-geometry", "80x24+40+60")
            session.activate_x11("xterm")
            session.start_orvane()
            status, out, err = session.orvane_command("run", "Center")
            self.assertEqual(status, 1, out + err)

            # The welcome page opened at the first start; the install is its first control.
            welcome = session.activate_x11("orvane")
            session.run("xdotool", "mousemove", "--window", welcome, *map(str, INSTALL_BUTTON),
                        "click", "1")
            wait_until("the extension on the bus", session.extension_present, timeout=30)
            self.assertIn("'orvane@orvane.org'",
                          session.run("gsettings", "get", "org.gnome.shell", "enabled-extensions"))

            # Orvane, still the same process, now holds its shortcuts and places the xterm.
            window = session.window_of("XTerm")[0]
            session.activate_x11("xterm")
            (x, y, w, h), = [area for _, area in session.monitors()]

            def centred(frame):
                return frame is not None and frame[0] == x + round((w - frame[2]) / 2) and \
                    frame[1] == y + round((h - frame[3]) / 2)
            wait_until("Orvane's shortcuts", lambda: (session.press("ctrl+alt+c"), centred(
                session.frame_of(window)))[1], timeout=30, interval=0.5)
            self.assertIsNone(session.orvane_process.poll())
            xterm.terminate()
            self.assertEqual(session.stop_orvane(), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
