# gnome_setup_e2e.py: Orvane's setup on GNOME Shell. The extension is installed (as the package
# installs it) but not enabled: Orvane's mover counts as not installed, and no layout runs; the
# welcome page's install, clicked, enables the extension, which the shell loads
# at once (it was there at login); Orvane picks it up by itself, and its shortcuts place a window
# without Orvane being started again. An extension installed during the session is enabled the
# same way, but the shell loads it only at the next login: the welcome page says so (its
# screenshot in <artifact dir>/gnome/), and after the shell's restart the Orvane of the new login
# places windows at once.
#
#   python3 gnome_setup_e2e.py <source dir> <orvane> <shortcuts> <artifact dir> <extension folder>
import json
import re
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


def red_left_of(session, window, shot, point):
    """Whether the 200 × 20 points of `window` left of `point` (its own points) hold red text
    in the screenshot `shot`."""
    x, y, _, _ = session.client_geometry(window)
    left, top = x + point[0] - 220, y + point[1] - 10
    pixels = session.run("convert", str(shot), "-crop", f"200x20+{left}+{top}", "txt:-")
    return any(r > 200 and g < 110 and b < 110 for r, g, b in (
        map(int, found) for found in re.findall(r"srgba?\((\d+),(\d+),(\d+)", pixels)))


def centred_in(area):
    x, y, w, h = area
    return lambda frame: frame is not None and frame[0] == x + round((w - frame[2]) / 2) and \
        frame[1] == y + round((h - frame[3]) / 2)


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
            area, = [area for _, area in session.monitors()]
            wait_until("Orvane's shortcuts", lambda: (session.press("ctrl+alt+c"), centred_in(area)(
                session.frame_of(window)))[1], timeout=30, interval=0.5)
            self.assertIsNone(session.orvane_process.poll())
            xterm.terminate()
            self.assertEqual(session.stop_orvane(), 0)

    def test_an_extension_installed_during_the_session_serves_from_the_next_login(self):
        with GnomeSession(ROOT, ORVANE, SHORTCUTS, EXTENSION, monitors="one", installed=False,
                          unsafe=True) as session:
            session.install_extension()
            session.start_orvane()
            welcome = session.activate_x11("orvane")
            session.run("xdotool", "mousemove", "--window", welcome, *map(str, INSTALL_BUTTON),
                        "click", "1")
            wait_until("the extension enabled", lambda: "'orvane@orvane.org'" in session.run(
                "gsettings", "get", "org.gnome.shell", "enabled-extensions"), timeout=30)
            # The running shell does not know it: the install waits for it in vain, and the
            # page says that the next login brings it.
            uuid = json.loads((Path(EXTENSION) / "metadata.json").read_text())["uuid"]
            self.assertEqual(session.shell_eval(
                f"JSON.stringify(Main.extensionManager.lookup('{uuid}') ? 'known' : 'unknown')"),
                "unknown")
            self.assertFalse(session.extension_present())
            shots = Path(ARTIFACTS) / "gnome"
            shots.mkdir(parents=True, exist_ok=True)
            shot = shots / "welcome-next-login.png"
            # Once the install has ended the status is no longer the red "Not installed".
            wait_until("the status after the install", lambda: (
                session.screenshot(shot), not red_left_of(session, welcome, shot,
                                                          INSTALL_BUTTON))[1], timeout=30)

            # A new login: the shell starts again (Xwayland, and Orvane's windows on it, with
            # it) and loads the extension; the Orvane the login starts places windows at once.
            session.restart_shell()
            wait_until("the extension on the bus", session.extension_present, timeout=30)
            session.start_orvane()
            session.start("xterm", "-geometry", "80x24+40+60")
            window = session.window_of("XTerm")[0]
            session.activate_x11("xterm")
            area, = [area for _, area in session.monitors()]
            session.press("ctrl+alt+c")
            session.wait_for_frame(window, centred_in(area), "the xterm centred")
            self.assertEqual(session.stop_orvane(), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
