# gnome_own_windows_e2e.py: Orvane's own windows on GNOME Shell (two monitors), which has no
# tray: the extension puts Orvane's icon in the top bar; a click on it opens the panel below it, a
# second click closes it, and Escape does too; the icon's menu has the tray menu's items, and each
# works: Settings… and Check for Updates… open the main window, Quit ends Orvane, and the icon
# goes with it. The grid overlay covers each monitor's work area (the top bar stays in sight);
# its keys and a drag place a GTK 4 window. Keys and clicks, on the top bar as on windows, go
# through mutter's remote desktop interface, as a user's keyboard and pointer would. The shell
# runs in its unsafe mode, so that the test can find the icon (the shell's own Eval) and take
# screenshots of the whole desktop, top bar included (saved in <artifact dir>/gnome/).
#
#   python3 gnome_own_windows_e2e.py <source dir> <orvane> <shortcuts> <artifact dir> <extension>
import json
import math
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


def cells(area, grid, c0, r0, c1, r1):
    """The frame of the cells c0..c1 × r0..r1 of a grid of (columns, rows) over `area`, its
    edges rounded as the planner rounds them (halves up, the coordinates here being positive)."""
    (x, y, w, h), (columns, rows) = area, grid
    left, top = x + w * c0 / columns, y + h * r0 / rows
    right, bottom = left + w * (c1 - c0 + 1) / columns, top + h * (r1 - r0 + 1) / rows
    edge = [math.floor(v + 0.5) for v in (left, top, right, bottom)]
    return (edge[0], edge[1], edge[2] - edge[0], edge[3] - edge[1])


def cell_centre(area, grid, column, row):
    (x, y, w, h), (columns, rows) = area, grid
    return (int(x + w * (column + 0.5) / columns), int(y + h * (row + 0.5) / rows))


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

    def prime_keyboard(self):
        """Xwayland may drop the first key the remote desktop's keyboard sends it once one of its
        windows has the focus (it takes that keyboard's layout as the focus comes in): a lone
        Shift, which nothing here acts on, goes first."""
        self.session.press("shift")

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
        self.prime_keyboard()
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
        # A click that comes just as the shell moves the focus on from the closed window may
        # see the panel lose it at once, and close: clicked again after a while until it shows.
        _, (px, py, pw, ph) = wait_until("the panel", lambda: s.panel_window() or (
            s.click(*centre(self.icon)), None)[1], timeout=30, interval=2)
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
        _, frame = wait_until("the panel again", s.panel_window, timeout=10)
        wait_until("the panel to have the keyboard", lambda: s.focused_frame() == frame,
                   timeout=10)
        self.prime_keyboard()
        s.press("escape")
        wait_until("the panel to close on Escape", lambda: s.panel_window() is None, timeout=10)

    def test_3_the_menu_has_the_tray_menus_items_and_they_work(self):
        s = self.session
        s.click(*centre(self.icon), button=3)
        wait_until("the icon's menu", lambda: s.indicator()["open"], timeout=10)
        s.screenshot(SHOTS / "top-bar-menu.png")
        s.press("escape")
        wait_until("the menu to close", lambda: not s.indicator()["open"], timeout=10)

        self.close_main_window()
        self.choose("Settings…")
        wait_until("Settings… to open the main window", s.main_window, timeout=30)
        # Check for Updates… asks first, over the main window; Escape declines, and nothing is
        # fetched.
        self.choose("Check for Updates…")
        question = wait_until("the question whether to check", lambda: s.run(
            "xdotool", "search", "--onlyvisible", "--name", "^Check for updates", check=False
        ).split(), timeout=30)[0]
        wait_until("the question to have the keyboard", lambda: s.run(
            "xdotool", "getwindowfocus", "-f", check=False).strip() == question, timeout=30)
        self.prime_keyboard()
        s.press("escape")
        wait_until("the question to go", lambda: not s.run(
            "xdotool", "search", "--onlyvisible", "--name", "^Check for updates", check=False
        ).split(), timeout=30)

    def test_4_the_grid_overlay_covers_each_work_area_and_its_keys_and_drags_place(self):
        s = self.session
        self.close_main_window()
        areas = [area for _, area in s.monitors()]
        document = json.loads(s.layout_file().read_text())
        grid = (document["grid"]["columns"], document["grid"]["rows"])
        demo = s.start("gtk4-demo")
        window = s.window_of("org.gtk.Demo4")[0]
        wait_until("gtk4-demo to have the focus", lambda: s.focused() == window, timeout=60)
        status, out, err = s.orvane_command("run", "Left Half")
        self.assertEqual(status, 0, out + err)
        x, y, w, h = areas[0]
        s.wait_for_frame(window, lambda f: f == (x, y, math.floor(w / 2 + 0.5), h), "left half")

        def open_grid(key_area):
            status, _, err = s.orvane_command("grid")
            self.assertEqual(status, 0, err)
            # One panel over each work area: on the primary monitor below the top bar.
            wait_until("the overlay over each work area",
                       lambda: s.overlay_panels(set(areas)) == set(areas), timeout=30)
            # The panel of the window's monitor is made the active window, with the keyboard.
            wait_until("the overlay to have the keyboard", lambda: s.focused_frame() == key_area,
                       timeout=30)
            self.prime_keyboard()

        def placed(what, target):
            s.wait_for_frame(window, lambda f: f == target, what)
            wait_until("the overlay to close", lambda: not s.overlay_panels(set(areas)))

        try:
            open_grid(areas[0])
            # Once mutter hands Xwayland the pointer over it, the overlay is on screen.
            resting = cell_centre(areas[0], grid, grid[0] - 1, grid[1] - 1)
            s.point_at(*resting)
            wait_until("the overlay on screen", lambda: s.x_pointer() == resting, timeout=10)
            s.screenshot(SHOTS / "grid-overlay.png")
            # The selection starts on the window's cells, the left half: → moves it a column,
            # Shift+→ widens it by one, Return places.
            for key in ("right", "shift+right", "return"):
                s.press(key)
            placed("the overlay's keys", cells(areas[0], grid, 1, 0, grid[0] // 2 + 1,
                                               grid[1] - 1))
            # A drag over cells of the other monitor places the window there.
            open_grid(areas[0])
            target = cells(areas[1], grid, 1, 1, 3, 2)
            s.drag(cell_centre(areas[1], grid, 1, 1), cell_centre(areas[1], grid, 3, 2))
            placed("the overlay's drag", target)
            # Escape closes it without a move.
            open_grid(areas[1])
            s.press("escape")
            wait_until("the overlay to close on Escape", lambda: not s.overlay_panels(set(areas)))
            self.assertEqual(s.frame_of(window), target)
        finally:
            demo.terminate()
            demo.wait(10)

    def test_9_quit_ends_orvane_and_takes_the_icon_away(self):
        s = self.session
        self.choose("Quit Orvane")
        self.assertEqual(s.orvane_process.wait(30), 0)
        wait_until("the icon to go", lambda: s.indicator() is None, timeout=10)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
