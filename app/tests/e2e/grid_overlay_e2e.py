# grid_overlay_e2e.py: the grid overlay of the real orvane on a private desktop of two monitors,
# through real key presses and pointer drags; where the window lands is read from the X server.
#
#   python3 grid_overlay_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import shutil
import sys
import time
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import Session, wait_until  # noqa: E402

# The two monitors of tools/desktop.sh; the first carries the tray panel's 30-point strut.
USABLE_A = (0, 0, 1440, 870)
USABLE_B = (1440, 0, 1920, 1080)
COLUMNS, ROWS = 6, 4


def edge(value):
    """Rounds an edge as the planner does: halves away from zero."""
    return int(value + 0.5) if value >= 0 else -int(-value + 0.5)


def cells_frame(area, c0, r0, c1, r1):
    """Where the window lands on the cells c0..c1 × r0..r1 of the grid over `area`."""
    x, y, w, h = area
    left, top = x + w * c0 / COLUMNS, y + h * r0 / ROWS
    right = left + w * (c1 - c0 + 1) / COLUMNS
    bottom = top + h * (r1 - r0 + 1) / ROWS
    return (edge(left), edge(top), edge(right) - edge(left), edge(bottom) - edge(top))


def cell_centre(area, column, row):
    x, y, w, h = area
    return (int(x + w * (column + 0.5) / COLUMNS), int(y + h * (row + 0.5) / ROWS))


class GridOverlay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session(ROOT, ORVANE, SHORTCUTS, tray=True, monitors="two")
        try:
            cls.session.start_orvane()
            # Installed before the later start, which then opens no welcome page: one would open
            # once the start's check of the mover shortcut ends and take the focus at that moment.
            cls.session.install_mover_shortcut()
            cls.session.restart_with_grid_keys(5, ["control", "option"])  # ⌃⌥G
            cls.clock = cls.session.start_clock()
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def key(self, *keys):
        self.session.run("xdotool", "key", "--clearmodifiers", *keys)

    def overlay_panels(self):
        return self.session.overlay_panels((USABLE_A, USABLE_B))

    def open_overlay(self):
        self.key("ctrl+alt+g")
        wait_until("the overlay on both monitors",
                   lambda: self.overlay_panels() == {USABLE_A, USABLE_B})
        # The grab may wait for the shortcut's own grab to end with its key's release.
        wait_until("the overlay to hold the keyboard", self.session.keyboard_is_grabbed)

    def wait_closed(self):
        wait_until("the overlay to close", lambda: not self.overlay_panels())

    def place_left_half(self):
        x, y, w, h = USABLE_A
        self.key("ctrl+alt+Left")
        # A second press steps to two thirds; the step is forgotten once it lands elsewhere.
        self.session.wait_for_frame(self.clock, (x, y, edge(w / 2), h))

    def test_1_keys_move_and_grow_the_window_cells_and_return_places_it(self):
        self.place_left_half()
        self.open_overlay()
        self.session.screenshot(Path(ARTIFACTS) / "grid-overlay-light.png")
        # The left half is columns 1–3; Right moves it to 2–4, Shift+Right grows it to 2–5.
        self.key("Right")
        self.key("shift+Right")
        self.key("Return")
        self.wait_closed()
        self.session.wait_for_frame(self.clock, cells_frame(USABLE_A, 1, 0, 4, 3))

    def test_2_a_drag_places_the_window_on_the_cells_on_either_monitor(self):
        # A click without movement places the window on one cell. It ends on the first monitor,
        # where the tests after this one expect it.
        for area, cells in ((USABLE_B, (0, 0, 2, 1)), (USABLE_B, (4, 3, 4, 3)),
                            (USABLE_A, (3, 2, 5, 3))):
            self.open_overlay()
            self.session.drag(cell_centre(area, cells[0], cells[1]), cell_centre(area, cells[2], cells[3]))
            self.wait_closed()
            self.session.wait_for_frame(self.clock, cells_frame(area, *cells))

    def test_3_escape_and_a_click_on_the_desktop_close_it_without_moving(self):
        self.place_left_half()
        before = self.session.frame(self.clock)
        self.open_overlay()
        self.key("Escape")
        self.wait_closed()
        self.open_overlay()
        # Below the first monitor lies the bare desktop, outside every overlay panel.
        self.session.run("xdotool", "mousemove", "700", "1000", "click", "1")
        self.wait_closed()
        time.sleep(0.5)  # nothing is on its way to the window
        self.assertEqual(self.session.frame(self.clock), before)

    def test_4_the_keyboard_is_back_after_it_closes(self):
        x, y, w, h = USABLE_A
        self.open_overlay()
        self.key("Escape")
        self.wait_closed()
        wait_until("the keyboard to come back", lambda: not self.session.keyboard_is_grabbed())
        self.key("ctrl+alt+Right")
        self.session.wait_for_frame(self.clock, (x + edge(w / 2), y, w - edge(w / 2), h))
        # While it holds the keyboard a layout's shortcut closes it and runs the layout.
        self.open_overlay()
        self.key("ctrl+alt+Left")
        self.wait_closed()
        self.session.wait_for_frame(self.clock, (x, y, edge(w / 2), h))

    def test_5_the_grid_shortcut_closes_it_again(self):
        self.open_overlay()
        self.key("ctrl+alt+g")
        self.wait_closed()

    def test_6_dark_appearance(self):
        self.session.stop_orvane()
        settings = self.session.home / "config" / "org.orvane.Orvane" / "Orvane.ini"
        text = settings.read_text() if settings.exists() else "[General]\n"
        settings.write_text(text.rstrip("\n") + "\nappearance=dark\n")
        self.session.start_orvane()
        wait_until("Orvane's tray icon", self.session.tray_icon)
        self.session.run("xdotool", "windowactivate", "--sync", self.clock)
        self.open_overlay()
        self.session.screenshot(Path(ARTIFACTS) / "grid-overlay-dark.png")
        self.key("Escape")
        self.wait_closed()
        self.assertIsNone(self.session.orvane_process.poll(), "orvane is still running")
        self.assertEqual(self.session.stop_orvane(), 0)
        self.assertEqual(self.session.orvane_stderr(), "")


class UnderACompositor(unittest.TestCase):
    def test_the_overlay_is_translucent_over_the_desktop(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True, monitors="two") as session:
            session.start_orvane()
            session.install_mover_shortcut()  # so that the later start opens no welcome page
            session.restart_with_grid_keys(5, ["control", "option"])
            clock = session.start_clock()
            # xcompmgr paints the bare desktop grey (128) and blends windows with alpha over it.
            session.start("xcompmgr")
            wait_until("the compositor", lambda: '"xcompmgr"' in session.run(
                "xwininfo", "-root", "-children"))
            session.run("xdotool", "windowactivate", "--sync", clock)
            session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+g")
            # tint2 makes its panel again for the compositor, so its strut may be missing from
            # the first monitor's usable area for a moment.
            areas = (USABLE_A, (0, 0, 1440, 900), USABLE_B)
            wait_until("the overlay", lambda: len(session.overlay_panels(areas)) == 2 and
                       USABLE_B in session.overlay_panels(areas))
            # Inside a cell of the second monitor: the desktop under black at 28 %.
            dimmed = (round(128 * 0.72),) * 3
            cell = (1440 + 100, 100, 20, 20)
            probe = session.home / "composited.png"

            def shot_is_dimmed():
                return session.count_colour(session.screenshot(probe), cell, dimmed) == 400
            wait_until("the translucent overlay on the screen", shot_is_dimmed)
            shutil.copy(probe, Path(ARTIFACTS) / "grid-overlay-composited.png")
            session.run("xdotool", "key", "Escape")
            wait_until("the overlay to close", lambda: not session.overlay_panels(areas))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
