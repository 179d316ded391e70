# editors_e2e.py: the layout editor of the real orvane on a private desktop, driven with real
# key presses and clicks: a layout made from the add menu, its shortcut recorded, its placement
# typed, captured from a window placed by hand and drawn on the preview's grid, each time moving
# an xclock with the shortcut.
#
#   python3 editors_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import subprocess
import sys
import time
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import MENU_BAR_HEIGHT, Session, wait_until  # noqa: E402

# Where things stand in the main window's client area, in points: the sidebar is 240 wide and
# its "+" sits at the end of its title row; the preview's grid is the usable area's proportions
# at 330 × 200 at most, below the placement fields.
ADD_BUTTON = (217, 19 + MENU_BAR_HEIGHT)
# The light appearance's colours of the preview's grid: the background (`track` on a card) and
# the landing frame (the accent at 85 % over it).
GRID_BACKGROUND = (216, 216, 216)
GRID_LANDING = (216, 59, 54)


def main_window(session):
    """Orvane's main window while it is shown, as (window id, client geometry), or None."""
    for window in session.run("xdotool", "search", "--onlyvisible", "--name", "^Orvane$",
                              check=False).split():
        geometry = session.client_geometry(window)
        if geometry and geometry[2] > 300:
            return window, geometry
    return None


def placement(layout):
    """A stored layout's placement as {field: (unit, value)}."""
    fields = layout["action"]["placement"]
    return {name: (length["unit"], length["value"]) for name, length in fields.items()}


def rounded(v):
    """Halves away from zero, as the planner rounds edges."""
    return int(v + 0.5) if v >= 0 else -int(-v + 0.5)


class LayoutEditor(unittest.TestCase):
    def setUp(self):
        self.session = Session(ROOT, ORVANE, SHORTCUTS, tray=True)
        self.addCleanup(self.session.close)

    def key(self, *keys):
        self.session.run("xdotool", "key", "--clearmodifiers", *keys)

    def newest(self):
        return self.session.layouts()[-1]

    def wait_for_layout(self, what, condition):
        return wait_until(what, lambda: condition(self.newest()))

    def test_a_new_layout_is_recorded_typed_captured_and_drawn(self):
        session = self.session
        session.install_mover_shortcut()
        orvane = session.start_orvane()
        window, client = wait_until("the main window", lambda: main_window(session))
        ux, uy, uw, uh = session.usable_area()

        # The add menu: its fifth entry, after the catalogue's four groups, is a new placement.
        shown = set(session.run("xdotool", "search", "--onlyvisible", "--classname", "orvane",
                                check=False).split())
        session.run("xdotool", "mousemove", "--window", window, *map(str, ADD_BUTTON), "click", "1")
        wait_until("the add menu", lambda: set(session.run(
            "xdotool", "search", "--onlyvisible", "--classname", "orvane",
            check=False).split()) - shown)
        self.key("Down", "Down", "Down", "Down", "Down", "Return")
        wait_until("the new layout", lambda: len(session.layouts()) == 5)

        # It opens ready for naming; Tab leaves the name for the shortcut, recorded with the
        # real keys, which the grabs give back once recording ends.
        session.run("xdotool", "type", "Right third")
        self.key("Tab", "space")
        self.key("ctrl+alt+shift+1")
        self.wait_for_layout("the recorded shortcut", lambda l: l.get("keys") == {
            "keyCode": 18, "modifiers": ["control", "option", "shift"]})
        self.assertEqual(self.newest()["name"], "Right third")

        # Clear button, kind picker, then x; its unit, y, its unit, then the width.
        self.key("Tab", "Tab", "Tab", "ctrl+a")
        session.run("xdotool", "type", "66.67")
        self.key("Tab", "Tab", "Tab", "Tab", "ctrl+a")
        session.run("xdotool", "type", "33.33")
        self.key("Tab")
        right_third = {"x": ("fraction", 0.6667), "y": ("fraction", 0.0),
                       "width": ("fraction", 0.3333), "height": ("fraction", 1.0)}
        self.wait_for_layout("the right third", lambda l: placement(l) == right_third)
        session.screenshot(Path(ARTIFACTS) / "editors-e2e-typed.png")

        clock = session.start_clock()
        self.key("ctrl+alt+shift+1")
        left = rounded(ux + 0.6667 * uw)
        session.wait_for_frame(clock, (left, uy, rounded(ux + 0.6667 * uw + 0.3333 * uw) - left,
                                       uh))

        # Back in the editor, where the width's unit switch kept the focus, every unit to
        # points (Left picks points): the width's, the height's two Tabs on, then back to y's
        # and x's.
        session.run("xdotool", "windowactivate", "--sync", window)
        self.key("Left", "Tab", "Tab", "Left")
        self.key(*["shift+Tab"] * 4, "Left", "shift+Tab", "shift+Tab", "Left")
        self.wait_for_layout("points in every field", lambda l: all(
            unit == "points" for unit, _ in placement(l).values()))

        # A window placed by hand, then captured with the button after the height's switch,
        # seven Tabs on from x's.
        session.run("xdotool", "windowactivate", "--sync", clock)
        session.run("xdotool", "windowsize", "--sync", clock, "400", "300")
        session.run("xdotool", "windowmove", "--sync", clock, "200", "150")
        by_hand = wait_until("the clock placed by hand", lambda: (
            session.frame(clock) if session.frame(clock)[:2] != (left, uy) else None))
        session.run("xdotool", "windowactivate", "--sync", window)
        self.key(*["Tab"] * 7, "space")
        fx, fy, fw, fh = by_hand
        captured = {"x": ("points", fx - ux), "y": ("points", fy - uy),
                    "width": ("points", fw), "height": ("points", fh)}
        self.wait_for_layout("the captured frame", lambda l: placement(l) == captured)
        session.screenshot(Path(ARTIFACTS) / "editors-e2e-captured.png")

        # Moved away and back by the shortcut.
        self.press_elsewhere(clock, (20, 40))
        session.wait_for_frame(clock, by_hand)

        # Drawn on the preview's grid: from the first cell to the third column of the second
        # row, the top-left quarter.
        session.run("xdotool", "windowactivate", "--sync", window)
        grid = self.find_grid(client)
        cell_w, cell_h = grid[2] / 6, grid[3] / 4
        start = (grid[0] + cell_w / 2, grid[1] + cell_h / 2)
        end = (grid[0] + 2.5 * cell_w, grid[1] + 1.5 * cell_h)
        session.run("xdotool", "mousemove", str(int(start[0])), str(int(start[1])),
                    "mousedown", "1")
        for step in range(1, 6):
            x = start[0] + (end[0] - start[0]) * step / 5
            y = start[1] + (end[1] - start[1]) * step / 5
            session.run("xdotool", "mousemove", str(int(x)), str(int(y)))
        session.run("xdotool", "mouseup", "1")
        quarter = {"x": ("fraction", 0.0), "y": ("fraction", 0.0),
                   "width": ("fraction", 0.5), "height": ("fraction", 0.5)}
        self.wait_for_layout("the drawn region", lambda l: placement(l) == quarter)
        session.screenshot(Path(ARTIFACTS) / "editors-e2e-drawn.png")

        # Moved first: pressed again on the window it just placed, the shortcut would step it
        # through the alternate sizes instead.
        self.press_elsewhere(clock, (300, 300))
        session.wait_for_frame(clock, (ux, uy, rounded(ux + uw / 2) - ux,
                                       rounded(uy + uh / 2) - uy))

        self.assertIsNone(orvane.poll(), "orvane is still running")
        self.assertEqual(session.stop_orvane(), 0)
        self.assertEqual(session.orvane_stderr(), "")

    def press_elsewhere(self, clock, position):
        """Activates the clock, moves it to `position` by hand and presses the shortcut."""
        session = self.session
        before = session.frame(clock)
        session.run("xdotool", "windowactivate", "--sync", clock)
        session.run("xdotool", "windowmove", "--sync", clock, *map(str, position))
        wait_until("the clock moved away", lambda: session.frame(clock) != before)
        self.key("ctrl+alt+shift+1")

    def find_grid(self, client):
        """The preview's grid on the screen, (x, y, width, height), from a screenshot: the
        tallest run of rows of the detail column in which at least 250 pixels have the grid's
        background or its landing frame's colour (the light appearance's track, and the accent
        over it), broken by no more than a grid line, and their extent in those rows."""
        shot = self.session.screenshot(Path(ARTIFACTS) / "editors-e2e-before-drawing.png")
        x0, y0, w, h = client
        x0 += 240  # the sidebar
        w -= 240
        raw = subprocess.run(["convert", str(shot), "-crop", f"{w}x{h}+{x0}+{y0}", "+repage",
                              "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        wanted = {GRID_BACKGROUND, GRID_LANDING}
        runs, run = [], []
        for row in range(h):
            line = raw[row * w * 3:(row + 1) * w * 3]
            xs = [i // 3 for i in range(0, len(line), 3) if tuple(line[i:i + 3]) in wanted]
            if len(xs) >= 250:
                run.append((row, xs[0], xs[-1]))
            elif run and row - run[-1][0] > 2:
                # A grid line's row or two do not end the grid.
                runs.append(run)
                run = []
        if run:
            runs.append(run)
        self.assertTrue(runs, "the preview's grid is on the screen")
        grid = max(runs, key=len)
        left = min(r[1] for r in grid)
        right = max(r[2] for r in grid)
        return (x0 + left, y0 + grid[0][0], right - left + 1, grid[-1][0] - grid[0][0] + 1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
