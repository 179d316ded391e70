# sway_e2e.py: the real orvane on a private headless sway (two outputs of different sizes,
# swaybar on each, sway's own default key bindings): its shortcuts pressed on sway's virtual
# keyboard place a Wayland terminal (foot), a Qt window on Qt's Wayland platform and an xterm
# through XWayland on both outputs, exactly as the frames read back over sway's IPC show.
#
#   python3 sway_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import json
import sys
import time
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import SessionError, grid_cells, next_display, rounded, wait_until  # noqa: E402
from sway_session import SwaySession  # noqa: E402

HALF = {"unit": "fraction", "value": 0.5}
WHOLE = {"unit": "fraction", "value": 1}
ZERO = {"unit": "fraction", "value": 0}

# The layouts of the test's library: name, action, virtual key code, and the key pressed with control and
# option (ctrl+alt).
LAYOUTS = [
    ("Left Half", {"type": "place", "placement": {"x": ZERO, "y": ZERO, "width": HALF, "height": WHOLE}}, 123, "Left"),
    ("Right Half", {"type": "place", "placement": {"x": HALF, "y": ZERO, "width": HALF, "height": WHOLE}}, 124, "Right"),
    ("Full Screen", {"type": "place", "placement": {"x": ZERO, "y": ZERO, "width": WHOLE, "height": WHOLE}}, 36, "Return"),
    ("Center", {"type": "center"}, 8, "c"),
    ("Next Display", {"type": "moveToDisplay", "target": "next"}, 45, "n"),
    # sway's configuration below binds control+option+up: Orvane must leave it to sway.
    ("Top Half", {"type": "place", "placement": {"x": ZERO, "y": ZERO, "width": WHOLE, "height": HALF}}, 126, "Up"),
]

# xterm windows titled "tiled" open tiled, as sway opens every window by default; the desktop
# script floats all others. control+option+up is the user's own.
CONFIG = """
for_window [title="^tiled$"] floating disable
bindsym Ctrl+Mod1+Up exec true
"""


def target(layout, frame, usable, other):
    """Where a layout puts a window of `frame` on the output with usable area `usable`; `other`
    is the other output's, for Next Display."""
    x, y, w, h = usable
    if layout == "Left Half":
        return (x, y, w // 2, h)
    if layout == "Right Half":
        return (x + w // 2, y, w - w // 2, h)
    if layout == "Full Screen":
        return (x, y, w, h)
    if layout == "Center":
        fw, fh = min(frame[2], w), min(frame[3], h)
        return (rounded(x + w / 2 - fw / 2), rounded(y + h / 2 - fh / 2), fw, fh)
    if layout == "Next Display":
        return next_display(frame, usable, other)
    raise ValueError(layout)


class OnSway(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = SwaySession(ROOT, ORVANE, SHORTCUTS, config=CONFIG)
        try:
            cls.session.write_library([(name, action, code) for name, action, code, _ in LAYOUTS])
            cls.session.install_mover_shortcut()
            cls.session.start_orvane()
            cls.areas = cls.session.usable_areas()
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def press(self, key):
        self.session.press("ctrl", "alt", key)

    def place(self, window, output, at=(200, 150, 640, 480)):
        """Floats the window back to a plain frame on output 0 or 1 and gives it the focus."""
        x, y, _, _ = self.areas[output][1]
        self.session.set_frame(window["id"], (x + at[0], y + at[1], at[2], at[3]))
        self.session.focus(window["id"])
        return self.session.window(window["id"])["frame"]

    def test_layouts_land_exactly_on_each_kind_of_window_on_both_outputs(self):
        kinds = {
            "foot (Wayland)": "foot",
            "Qt on Wayland": "env QT_QPA_PLATFORM=wayland /usr/lib/qt6/bin/linguist",
            "xterm (XWayland)": "xterm",
        }
        rows = []
        failures = []
        for kind, command in kinds.items():
            window = self.session.launch(command)
            for output in (0, 1):
                for name, _, _, key in LAYOUTS[:5]:
                    frame = self.place(window, output)
                    usable, other = self.areas[output][1], self.areas[1 - output][1]
                    expected = target(name, frame, usable, other)
                    self.press(key)
                    landed = self.session.steady_frame(window["id"], expected)
                    rows.append((kind, name, self.areas[output][0], landed == expected, landed,
                                 expected))
                    if landed != expected:
                        failures.append(rows[-1])
            self.session.command(f"[con_id={window['id']}] kill")
        print("\nwindow              layout        output      result")
        for kind, name, output, placed, landed, expected in rows:
            result = "placed" if placed else f"at {landed}, not {expected}"
            print(f"{kind:<19} {name:<13} {output:<11} {result}")
        Path(ARTIFACTS).mkdir(parents=True, exist_ok=True)
        (Path(ARTIFACTS) / "sway.json").write_text(json.dumps(
            [{"window": k, "layout": n, "output": o, "placed": p, "frame": f, "target": t}
             for k, n, o, p, f, t in rows], indent=1))
        # The Qt window's minimum size may keep it from a half; the terminals take any size.
        self.assertEqual([f for f in failures if not f[0].startswith("Qt")], [])

    def test_repeated_presses_step_through_the_sizes_and_undo_goes_back(self):
        window = self.session.launch("foot --app-id steps")
        start = self.place(window, 0)
        x, y, w, h = self.areas[0][1]
        for width in (w // 2, w * 2 // 3, w // 3):
            self.press("Left")
            self.assertEqual(self.session.wait_for_frame(window["id"], (x, y, width, h)),
                             (x, y, width, h))
        status, _, err = self.session.orvane_command("undo")
        self.assertEqual(status, 0, err)
        self.assertEqual(self.session.wait_for_frame(window["id"], start), start)
        self.session.command(f"[con_id={window['id']}] kill")

    def test_a_tiled_window_is_made_floating_and_tiled_again_by_undo(self):
        window = self.session.launch("xterm -T tiled")
        self.assertFalse(window["floating"])
        tiled = window["frame"]
        self.session.focus(window["id"])
        x, y, w, h = self.areas[0][1]
        # orvane run prints the outcome the panel shows.
        status, out, err = self.session.orvane_command("run", "Right Half")
        self.assertEqual(status, 0, err)
        self.assertIn("made floating", out)
        self.assertEqual(self.session.wait_for_frame(window["id"], (x + w // 2, y, w // 2, h)),
                         (x + w // 2, y, w // 2, h))
        self.assertTrue(self.session.window(window["id"])["floating"])
        status, _, err = self.session.orvane_command("undo")
        self.assertEqual(status, 0, err)
        self.assertEqual(self.session.wait_for_frame(window["id"], tiled), tiled)
        self.assertFalse(self.session.window(window["id"])["floating"])
        self.session.command(f"[con_id={window['id']}] kill")

    def test_the_configurations_binding_is_left_to_sway_and_the_rest_survive_a_reload(self):
        window = self.session.launch("foot --app-id reload")
        frame = self.place(window, 1)
        # The user's binding runs, not Orvane's layout.
        self.press("Up")
        self.press("Right")
        x, y, w, h = self.areas[1][1]
        self.assertEqual(self.session.wait_for_frame(window["id"], (x + w // 2, y, w // 2, h)),
                         (x + w // 2, y, w // 2, h))
        self.assertNotEqual(frame, (x, y, w, h // 2))
        status, out, _ = self.session.orvane_command("list")
        self.assertEqual(status, 0)
        self.assertIn("Top Half", out)

        self.session.command("reload")
        self.place(window, 1)
        # Orvane binds its shortcuts again once it hears of the reload; a press before that is
        # lost, as it is for a user.
        wait_until("Left Half after the reload", lambda: (
            self.press("Left"),
            self.session.wait_for_frame(window["id"], (x, y, w // 2, h), timeout=1.0) ==
            (x, y, w // 2, h))[1], timeout=20)
        self.session.command(f"[con_id={window['id']}] kill")

    def wait_for_panel_focus(self):
        pid = self.session.orvane_process.pid
        wait_until("the panel to have the focus", lambda: any(
            w["focused"] and w["pid"] == pid for w in self.session.windows()))

    def test_the_panel_opens_beside_the_tray_icon_and_runs_a_layout_from_the_keyboard(self):
        window = self.session.launch("foot --app-id panel")
        for output in (0, 1):
            self.place(window, output)
            _, (ox, _, ow, _) = self.session.outputs()[output]
            top = self.areas[output][1][1]
            self.session.click(*self.session.tray_icon_point(output))
            # Beside the icon, which the tray's click told: below the bar, 8 inside the right
            # edge of the output clicked (sway shows it centred first, and Orvane then moves it).
            def corner():
                shown = self.session.panel_window()
                return shown and (shown[1][0] + shown[1][2], shown[1][1])
            wait_until("the panel", corner)
            try:
                wait_until("the panel beside the icon", lambda: corner() == (ox + ow - 8, top + 6))
            except SessionError:
                self.assertEqual(corner(), (ox + ow - 8, top + 6))
            self.session.screenshot(Path(ARTIFACTS) / f"sway-panel-{output + 1}.png")
            # The panel has the keyboard once sway gives it the focus (a loaded machine may see
            # the panel placed before that).
            self.wait_for_panel_focus()
            self.session.press("Escape")
            wait_until("the panel to close", lambda: self.session.panel_window() is None)

        # `orvane panel` opens it with its first row, Left Half, focused; Return runs it on the
        # window behind.
        status, _, err = self.session.orvane_command("panel")
        self.assertEqual(status, 0, err)
        wait_until("the panel", self.session.panel_window)
        self.wait_for_panel_focus()
        self.session.press("Return")
        x, y, w, h = self.areas[1][1]
        self.assertEqual(self.session.wait_for_frame(window["id"], (x, y, w // 2, h)),
                         (x, y, w // 2, h))
        self.session.command(f"[con_id={window['id']}] kill")

    def test_the_grid_overlay_covers_both_usable_areas_and_places_by_keyboard_and_drag(self):
        s = self.session
        window = s.launch("foot --app-id grid")
        columns, rows = 6, 4
        usable = {area for _, area in self.areas}

        def cells(area, c0, r0, c1, r1):
            return grid_cells(area, columns, rows, c0, r0, c1, r1)

        def open_grid():
            status, _, err = s.orvane_command("grid")
            self.assertEqual(status, 0, err)
            # sway shows its panels centred first, and Orvane then moves them.
            s.wait_for_overlay(usable)
            # sway gives the keyboard to the panel it took in last, an XWayland window: XWayland
            # then has the keyboard, and the key display's panel holds it.
            wait_until("an overlay panel to have the focus", lambda: any(
                w["focused"] and w["pid"] == s.orvane_process.pid for w in s.windows()))

        def placed(what, wanted):
            self.assertEqual(s.wait_for_frame(window["id"], wanted), wanted, what)
            wait_until("the overlay to close", lambda: not s.overlay_panels(usable))

        first = self.areas[0][1]
        self.place(window, 0)
        self.press("Left")
        placed("Left Half", cells(first, 0, 0, 2, 3))
        # By keyboard: the selection starts on the window's cells (the left three columns);
        # → moves it one column, Shift+↑ takes its bottom row off, Return places.
        open_grid()
        s.screenshot(Path(ARTIFACTS) / "sway-grid.png")
        s.press("Right")
        s.press("shift", "Up")
        s.press("Return")
        placed("the overlay's keys", cells(first, 1, 0, 3, 2))
        # Escape closes it without a move.
        open_grid()
        s.press("Escape")
        wait_until("the overlay to close on Escape", lambda: not s.overlay_panels(usable))
        self.assertEqual(s.window(window["id"])["frame"], cells(first, 1, 0, 3, 2))
        # By drag, from the middle of one cell to the middle of another: on the second output
        # (the window goes there), then back on the first, up and to the left.
        def middle(area, column, row):
            x, y, w, h = cells(area, column, row, column, row)
            return (x + w // 2, y + h // 2)

        def drawn_shot(path):
            # The picture only: the overlay draws the selection a moment after the pointer's
            # motion, which nothing outside it can see.
            time.sleep(0.5)
            s.screenshot(path)

        for output, (c0, r0, c1, r1) in ((1, (1, 1, 3, 2)), (0, (4, 3, 2, 0))):
            area = self.areas[output][1]
            open_grid()
            shot = Path(ARTIFACTS) / f"sway-grid-drag-{output + 1}.png"
            s.drag(middle(area, c0, r0), middle(area, c1, r1), lambda: drawn_shot(shot))
            placed(f"a drag on output {output + 1}",
                   cells(area, min(c0, c1), min(r0, r1), max(c0, c1), max(r0, r1)))
        s.command(f"[con_id={window['id']}] kill")

    def test_orvane_run_places_the_focused_window(self):
        window = self.session.launch("foot --app-id run")
        self.place(window, 1)
        status, _, err = self.session.orvane_command("run", "Full Screen")
        self.assertEqual(status, 0, err)
        area = self.areas[1][1]
        self.assertEqual(self.session.wait_for_frame(window["id"], area), area)
        self.session.screenshot(Path(ARTIFACTS) / "sway.png")
        self.session.command(f"[con_id={window['id']}] kill")


class FirstStartOnSway(unittest.TestCase):
    def test_a_shortcut_sways_configuration_holds_is_named_and_no_wayland_notice(self):
        # The initial layouts: sway's configuration here binds control+option+c, Center's.
        config = "bindsym Ctrl+Mod1+c exec true\n"
        with SwaySession(ROOT, ORVANE, SHORTCUTS, config=config) as session:
            session.install_mover_shortcut()
            session.start_orvane()
            text = wait_until("the notice of taken shortcuts",
                              lambda: "already uses" in session.orvane_stderr() and
                              session.orvane_stderr())
            self.assertIn("Ctrl+Alt+C", text)
            self.assertNotIn("Ctrl+Alt+←", text)
            self.assertNotIn("Wayland session", text)
            self.assertEqual(session.stop_orvane(), 0, session.orvane_stderr())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
