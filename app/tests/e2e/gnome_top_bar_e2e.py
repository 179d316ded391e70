# gnome_top_bar_e2e.py: Orvane's own windows on GNOME Shell, which has no tray: the extension
# puts Orvane's icon in the top bar; a click on it opens the panel below it, a second click closes
# it, and Escape does too; the icon's menu has the tray menu's items, and each works: Settings…
# and Check for Updates… open the main window, Quit ends Orvane, and the icon goes with it.
# Clicks reach the top bar through mutter's remote desktop interface, as a user's pointer would.
# The shell runs in its unsafe mode, so that the test can find the icon (the shell's own Eval)
# and take screenshots of the whole desktop, top bar included (saved in <artifact dir>/gnome/).
#
#   python3 gnome_top_bar_e2e.py <source dir> <orvane> <shortcuts> <artifact dir> <extension>
import sys
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS, EXTENSION = sys.argv[1:6]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from gnome_session import GnomeSession  # noqa: E402
from orvane_session import wait_until  # noqa: E402

SHOTS = Path(ARTIFACTS) / "gnome"
# The tray menu's items, in English.
MENU = ["Settings…", "Check for Updates…", "Quit Orvane"]


def centre(frame):
    x, y, w, h = frame
    return x + w // 2, y + h // 2


class TopBar(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        SHOTS.mkdir(parents=True, exist_ok=True)
        cls.session = GnomeSession(ROOT, ORVANE, SHORTCUTS, EXTENSION, unsafe=True)
        try:
            cls.session.install_mover_shortcut()
            cls.session.start_orvane()
            wait_until("Orvane's icon in the top bar", cls.session.indicator, timeout=30)
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    @property
    def icon(self):
        """The icon's frame now (the top bar lays its buttons out again as others come)."""
        return self.session.indicator()["icon"]

    def close_main_window(self):
        """Closes the main window (the welcome page opens at the first start) with Ctrl+W."""
        s = self.session
        window = s.main_window()
        if window is None:
            return
        wait_until("the main window to have the focus", lambda: (
            s.run("xdotool", "windowactivate", window, check=False),
            s.run("xdotool", "getwindowfocus", "-f", check=False).strip() == window)[1],
            timeout=30, interval=0.5)
        # Xwayland drops the very first key the remote desktop's keyboard sends it, as it takes
        # that keyboard's layout: a lone Shift goes first.
        s.press("shift")
        focused = s.focused()
        s.press("ctrl+w")
        wait_until("the main window to close", lambda: s.main_window() is None, timeout=30)
        # The shell then gives the focus elsewhere; a panel opened before that would lose it.
        wait_until("the focus to leave the main window", lambda: s.focused() != focused,
                   timeout=30)

    def choose(self, label):
        """Opens the icon's menu with a right click and clicks the item."""
        s = self.session
        s.click(*centre(self.icon), button=3)
        shown = wait_until("the icon's menu", lambda: (lambda i: i if i["open"] else None)(
            s.indicator()), timeout=10)
        s.click(*centre(shown["items"][shown["labels"].index(label)]))

    def test_1_the_icon_is_in_the_top_bar_instead_of_a_missing_tray(self):
        s = self.session
        (_, (ax, ay, aw, ah)), *_ = s.monitors()
        x, y, w, h = self.icon
        self.assertEqual(y, 0, "in the top bar")
        self.assertLessEqual(h, ay, "the top bar is above the primary monitor's work area")
        self.assertTrue(ax + aw // 2 < x < ax + aw, "in the top bar's right half")
        self.assertEqual(s.indicator()["labels"], MENU)
        self.assertNotIn("no system tray", s.orvane_stderr())

    def test_2_a_click_on_the_icon_opens_the_panel_below_it(self):
        s = self.session
        self.close_main_window()
        s.click(*centre(self.icon))
        _, (px, py, pw, ph) = wait_until("the panel", s.panel_window, timeout=10)
        x, y, w, h = self.icon
        (_, (ax, ay, aw, ah)), *_ = s.monitors()
        # 6 below the icon, at its left edge but at least 8 inside the monitor's right edge.
        self.assertEqual(py, y + h + 6)
        self.assertEqual(px, min(x, ax + aw - 8 - pw))
        s.screenshot(SHOTS / "top-bar-panel.png")

        # A second click closes it; the next one opens it again, and Escape closes it: it has
        # the keyboard.
        s.click(*centre(self.icon))
        wait_until("the panel to close", lambda: s.panel_window() is None, timeout=10)
        s.click(*centre(self.icon))
        window, _ = wait_until("the panel again", s.panel_window, timeout=10)
        wait_until("the panel to have the keyboard", lambda: s.run(
            "xdotool", "getwindowfocus", check=False).strip() == window, timeout=10)
        s.press("escape")
        wait_until("the panel to close on Escape", lambda: s.panel_window() is None, timeout=10)

    def test_3_the_menu_has_the_tray_menus_items_and_they_work(self):
        s = self.session
        for label in MENU[:2]:
            with self.subTest(label):
                self.close_main_window()
                self.choose(label)
                wait_until(f"{label} to open the main window", s.main_window, timeout=30)
        s.click(*centre(self.icon), button=3)
        wait_until("the icon's menu", lambda: s.indicator()["open"], timeout=10)
        s.screenshot(SHOTS / "top-bar-menu.png")
        s.press("escape")
        wait_until("the menu to close", lambda: not s.indicator()["open"], timeout=10)

    def test_9_quit_ends_orvane_and_takes_the_icon_away(self):
        s = self.session
        self.choose("Quit Orvane")
        self.assertEqual(s.orvane_process.wait(30), 0)
        wait_until("the icon to go", lambda: s.indicator() is None, timeout=10)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
