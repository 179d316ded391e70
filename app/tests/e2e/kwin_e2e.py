# kwin_e2e.py: Orvane on a headless KDE Plasma (KWin 5.27 on Wayland, tools/kwin-desktop.sh):
# the halves, Full Screen, Center and Next Display pressed with real keys (KWin's fake input)
# land on a Wayland Qt window (Qt Linguist), a Wayland GTK 4 window and an Xwayland xterm on
# both screens; a repeated
# press steps; undo puts the window back; `orvane run` and `orvane list` drive it; a shortcut
# KWin holds (Ctrl+Alt+↩, given to KWin's Maximize Window before Orvane's first start) is named
# as taken at the first start, and its layout runs from the command line instead; the grid
# overlay places a window by keyboard and by drag. Frames are read from KWin by a script of the
# test's own.
# Prints the table of window kinds × layouts × screens.
#
#   python3 kwin_e2e.py <source dir> <orvane> <shortcuts> <kwin-input> <artifact dir>
import json
import sys
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, KWIN_INPUT, ARTIFACTS = sys.argv[1:6]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from kwin_session import KWinSession  # noqa: E402
from orvane_session import SessionError, grid_cells, next_display, rounded, wait_until  # noqa: E402

LEFT = "ctrl+alt+Left"
RIGHT = "ctrl+alt+Right"
FULL = "ctrl+alt+Return"
CENTER = "ctrl+alt+c"
NEXT = "ctrl+alt+n"
NAMES = {LEFT: "Left Half", RIGHT: "Right Half", FULL: "Full Screen", CENTER: "Center",
         NEXT: "Next Display"}
# Ctrl+Alt+Return in the shortcut service's numbering (Qt's CTRL | ALT | Key_Return).
FULL_KEY = 0x04000000 | 0x08000000 | 0x01000004

# The clients: their command, KWin's resource class, and whether they take any size (an
# xterm sizes itself in character cells).
CLIENTS = [
    ("Qt (Wayland)", ["env", "QT_QPA_PLATFORM=wayland", "/usr/lib/qt6/bin/linguist"],
     "linguist", True),
    ("GTK 4 (Wayland)", ["env", "GDK_BACKEND=wayland", "gtk4-demo-application"],
     "org.gtk.Demo4.App", True),
    ("xterm (Xwayland)", ["env", "-u", "WAYLAND_DISPLAY", "xterm"], "xterm", False),
]

# A layout the initial ones lack, imported after Orvane's first start: Next Display on Ctrl+Alt+N.
NEXT_DISPLAY = {
    "version": 4,
    "layouts": [{"id": "5D0C3A2B-7E4F-4A1B-8C9D-0E1F2A3B4C5D", "name": "Next Display",
                 "action": {"type": "moveToDisplay", "target": "next"},
                 "keys": {"keyCode": 45, "modifiers": ["control", "option"]}}],
    "spacing": {"points": 0, "screenEdges": True},
    "grid": {"columns": 6, "rows": 4},
    "repeatResizes": True,
}


def screen_of(screens, frame):
    """The screen (frame, usable) that holds the largest part of `frame`."""
    def overlap(screen):
        x, y, w, h = frame
        ax, ay, aw, ah = screen[0]
        return max(0, min(x + w, ax + aw) - max(x, ax)) * max(0, min(y + h, ay + ah) - max(y, ay))
    return max(screens, key=overlap)


def target(keys, frame, usable, other):
    """Where `keys` put a window of `frame` on the screen with usable area `usable`; `other`
    is the other screen's, for Next Display."""
    x, y, w, h = usable
    if keys == NEXT:
        return next_display(frame, usable, other)
    if keys == FULL:
        return usable
    if keys == LEFT:
        return (x, y, rounded(w / 2), h)
    if keys == RIGHT:
        return (rounded(x + w / 2), y, rounded(w / 2), h)
    fw, fh = min(frame[2], w), min(frame[3], h)
    return (rounded(x + w / 2 - fw / 2), rounded(y + h / 2 - fh / 2), fw, fh)


def lands(frame, wanted, exact):
    """Whether `frame` is `wanted`: exactly, or for a window sized in cells, at its corner,
    narrower by less than a cell (at most 20 points) and no taller."""
    if frame is None:
        return False
    if exact:
        return tuple(frame) == tuple(wanted)
    # An xterm on Xwayland also keeps its height within the primary screen's (900 here).
    return frame[:2] == wanted[:2] and 0 <= wanted[2] - frame[2] < 20 and frame[3] <= wanted[3]


class KWinEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = KWinSession(ROOT, ORVANE, SHORTCUTS, KWIN_INPUT)
        try:
            cls.session.kwin_holds(FULL_KEY)
            cls.session.start_tray_host()
            cls.session.start_orvane()
            library = cls.session.home / "next-display.json"
            library.write_text(json.dumps(NEXT_DISPLAY))
            status, out, err = cls.session.orvane_command("import", str(library))
            if status != 0:
                raise SessionError(f"orvane import: {err}{out}")
        except BaseException:
            cls.session.close()
            raise
        cls.table = []

    @classmethod
    def tearDownClass(cls):
        print("\nwindow kind        | layout      | screen            | result", file=sys.stderr)
        for row in cls.table:
            print(" | ".join(row), file=sys.stderr)
        Path(ARTIFACTS).mkdir(parents=True, exist_ok=True)
        (Path(ARTIFACTS) / "kwin.json").write_text(json.dumps(cls.table, indent=1))
        stderr = cls.session.orvane_stderr()
        cls.session.close()
        if "ERROR: AddressSanitizer" in stderr or "runtime error:" in stderr:
            raise AssertionError(f"orvane reported a sanitizer error:\n{stderr}")

    def place(self, kind, app, exact, keys, how="key"):
        """Runs a layout on the active window (its key, or `orvane run`) and checks the frame."""
        s = self.session
        before = s.frame(app)
        screens = s.screens()
        frame_screen, usable = screen_of(screens, before)
        other = next(area for _, area in screens if area != usable)
        wanted = target(keys, before, usable, other)
        if keys == FULL:
            how = "run"  # KWin holds its shortcut
        if how == "key":
            s.press("key", keys)
        else:
            status, out, err = s.orvane_command("run", NAMES[keys])
            self.assertIn(status, (0, 1), err)
        try:
            got = wait_until(f"{app} to land at {wanted}",
                             lambda: (lambda f: f if lands(f, wanted, exact) else None)(s.frame(app)),
                             timeout=10)
            result = "placed" if tuple(got) == tuple(wanted) else f"settled at {got}"
        except SessionError:
            got = s.frame(app)
            result = f"FAILED: wanted {wanted}, got {got}"
        self.table.append([f"{kind:18}", f"{NAMES[keys] + (' (run)' if how != 'key' else ''):11}",
                           f"{str(frame_screen):17}", result])
        self.assertTrue(lands(got, wanted, exact), f"{kind} {NAMES[keys]}: wanted {wanted}, got {got}")
        return got

    def test_layouts_land_on_each_kind_of_window_on_both_screens(self):
        s = self.session
        for kind, command, app, exact in CLIENTS:
            with self.subTest(kind):
                process = s.start_window(*command, app=app)
                try:
                    screens = s.screens()
                    for frame, usable in screens:
                        # The window starts in the middle of the screen, as a drag leaves it.
                        s.put(app, (frame[0] + 100, frame[1] + 100, 600, 400))
                        wait_until(f"{app} on the screen at {frame}", lambda: (
                            lambda f: f and screen_of(screens, f)[0] == frame)(s.frame(app)))
                        for keys in (LEFT, RIGHT, FULL, CENTER, NEXT):
                            self.place(kind, app, exact, keys)
                finally:
                    process.terminate()
                    process.wait(timeout=10)
                    wait_until(f"the {app} window to close", lambda: s.window(app) is None)

    def test_a_repeated_press_steps_and_undo_puts_the_window_back(self):
        s = self.session
        process = s.start_window(*CLIENTS[0][1], app="linguist")
        try:
            original = s.frame("linguist")
            first = self.place("Qt (Wayland)", "linguist", True, LEFT)
            s.press("key", LEFT)
            _, usable = screen_of(s.screens(), first)
            second = wait_until("the second step of Left Half", lambda: (
                lambda f: f if f and f != first and f[:2] == first[:2] else None)(
                    s.frame("linguist")))
            self.assertEqual(second[3], usable[3])
            self.assertNotEqual(second[2], first[2])
            self.table.append(["Qt (Wayland)      ", "Left Half ×2", f"{str(usable):17}",
                               f"stepped to {second}"])
            status, out, err = s.orvane_command("undo")
            self.assertEqual(status, 0, err + out)
            # The steps of a repeated press are one move: undo goes back to before the first.
            try:
                s.wait_for_frame("linguist", original)
            except SessionError:
                self.fail(f"undo: {out!r}, the window at {s.frame('linguist')}, not {original}")
            self.table.append(["Qt (Wayland)      ", "undo       ", f"{str(usable):17}",
                               f"back at {original}"])
            # From the command line, by name.
            self.place("Qt (Wayland)", "linguist", True, RIGHT, how="run")
        finally:
            process.terminate()
            process.wait(timeout=10)
            wait_until("the linguist window to close", lambda: s.window("linguist") is None)

    def test_the_shortcuts_are_kdes_global_shortcuts_named_as_orvanes_layouts(self):
        # What System Settings' Shortcuts page lists under Orvane.
        out = self.session.run("gdbus", "call", "--session", "--dest", "org.kde.kglobalaccel",
                               "--object-path", "/kglobalaccel", "--method",
                               "org.kde.KGlobalAccel.allActionsForComponent", "['orvane']")
        for name in NAMES.values():
            self.assertIn(f"'Orvane', '{name}'", out)

    def test_the_first_start_names_the_shortcut_kwin_holds(self):
        said = self.session.orvane_stderr()
        lines = said.splitlines()
        notice = [i for i, line in enumerate(lines) if "another program" in line.lower()]
        self.assertEqual(len(notice), 1, said)
        taken = {}
        for line in lines[notice[0] + 1:]:
            if not line.startswith("  "):
                break
            keys, what = line.split("  ")[1:3]
            taken[keys] = what
        # The shortcut service names the holder.
        self.assertEqual(taken.get("Ctrl+Alt+↩"), "Full Screen, used by KWin", said)
        self.assertNotIn("Ctrl+Alt+←", taken, "only the taken ones")

    def test_the_grid_overlay_places_by_keyboard_and_by_drag(self):
        s = self.session
        process = s.start_window(*CLIENTS[0][1], app="linguist")
        pid = s.orvane_process.pid
        columns, rows = 6, 4

        def panels():
            # The overlay's panels are windows KWin manages (it gives the keyboard to no other).
            return {tuple(w["frame"]) for w in s.probe()["windows"] if w["pid"] == pid}

        def cells(area, c0, r0, c1, r1):
            return grid_cells(area, columns, rows, c0, r0, c1, r1)

        def centre(area, column, row):
            x, y, w, h = area
            return (int(x + w * (column + 0.5) / columns), int(y + h * (row + 0.5) / rows))

        def open_grid():
            status, out, err = s.orvane_command("grid")
            self.assertEqual(status, 0, err)
            wait_until("the overlay over both usable areas", lambda: panels() == usable)
            # The key screen's panel is the active window: it has the keyboard.
            wait_until("the overlay to have the keyboard",
                       lambda: s.window("orvane", active=True, pid=pid))
            # No taskbar lists the panels, shown for the first time or again.
            listed = [w["frame"] for w in s.probe()["windows"]
                      if w["pid"] == pid and not w["skipTaskbar"]]
            self.assertEqual(listed, [], "panels in the taskbar")

        def placed(what, wanted):
            try:
                s.wait_for_frame("linguist", wanted)
            except SessionError:
                self.fail(f"{what}: wanted {wanted}, got {s.frame('linguist')}")
            wait_until("the overlay to close", lambda: not panels())
            # The placed window has the keyboard again.
            wait_until("linguist to be active again", lambda: s.window("linguist", active=True))

        try:
            screens = s.screens()
            usable = {area for _, area in screens}
            first, second = screens[0][1], screens[1][1]
            s.put("linguist", (first[0] + 50, first[1] + 50, 600, 400))
            self.place("Qt (Wayland)", "linguist", True, LEFT)
            # By keyboard: the selection starts on the window's cells (the left three columns);
            # → moves it one column, Shift+↑ takes its bottom row off, Return places.
            open_grid()
            s.press("key", "Right", "key", "shift+Up", "key", "Return")
            wanted = cells(first, 1, 0, 3, 2)
            placed("the overlay's keys", wanted)
            self.table.append(["Orvane's overlay  ", "grid, keys ", f"{str(first):17}",
                               f"placed at {wanted}"])
            # By drag, on the other screen.
            open_grid()
            (x0, y0), (x1, y1) = centre(second, 1, 1), centre(second, 3, 2)
            s.press("move", str(x0), str(y0), "press", "move", str(x0 + 20), str(y0 + 20),
                    "move", str(x1), str(y1), "release")
            wanted = cells(second, 1, 1, 3, 2)
            placed("the overlay's drag", wanted)
            self.table.append(["Orvane's overlay  ", "grid, drag ", f"{str(second):17}",
                               f"placed at {wanted}"])
            # Escape closes it without a move; so does turning to another window.
            open_grid()
            s.press("key", "Escape")
            wait_until("the overlay to close on Escape", lambda: not panels())
            self.assertEqual(s.frame("linguist"), wanted)
            open_grid()
            other = s.start_window("env", "-u", "WAYLAND_DISPLAY", "xterm", app="xterm")
            try:
                wait_until("the overlay to close", lambda: not panels())
            finally:
                other.terminate()
                other.wait(timeout=10)
        finally:
            process.terminate()
            process.wait(timeout=10)
            wait_until("the linguist window to close", lambda: s.window("linguist") is None)

    def test_a_maximized_window_is_placed(self):
        s = self.session
        process = s.start_window(*CLIENTS[0][1], app="linguist")
        try:
            frame, usable = s.screens()[0]
            s.put("linguist", (frame[0] + 50, frame[1] + 50, 600, 400))
            wait_until("linguist on the first screen",
                       lambda: s.frame("linguist") == (frame[0] + 50, frame[1] + 50, 600, 400))
            s.maximize("linguist")
            wait_until("linguist maximized", lambda: s.frame("linguist") == usable)
            self.place("Qt (Wayland), maximized", "linguist", True, LEFT)
        finally:
            process.terminate()
            process.wait(timeout=10)
            wait_until("the linguist window to close", lambda: s.window("linguist") is None)

    def test_the_shortcut_changed_in_system_settings_is_the_layouts_own(self):
        s = self.session

        def layout(name):
            return next(l for l in json.loads(s.layout_file().read_text())["layouts"]
                        if l["name"] == name)

        def change(keys):
            # What System Settings' Shortcuts page calls when the user records a shortcut.
            action = ["orvane", f"layout-{layout('Center')['id']}", "Orvane", "Center"]
            s.run("gdbus", "call", "--session", "--dest", "org.kde.kglobalaccel",
                  "--object-path", "/kglobalaccel", "--method",
                  "org.kde.KGlobalAccel.setForeignShortcutKeys", json.dumps(action),
                  f"[([{keys}, 0, 0, 0],)]")

        process = s.start_window(*CLIENTS[0][1], app="linguist")
        try:
            frame, usable = s.screens()[0]
            s.put("linguist", (frame[0] + 50, frame[1] + 50, 600, 400))
            s.wait_for_frame("linguist", (frame[0] + 50, frame[1] + 50, 600, 400))
            # Ctrl+Alt+↑ for Center: Orvane writes it to its layout file, and it runs Center.
            change(0x04000000 | 0x08000000 | 0x01000013)
            wait_until("Center's new shortcut in the layout file",
                       lambda: layout("Center").get("keys") ==
                       {"keyCode": 126, "modifiers": ["control", "option"]})
            s.press("key", "ctrl+alt+Up")
            s.wait_for_frame("linguist", target(CENTER, (0, 0, 600, 400), usable, None))
            self.table.append(["Qt (Wayland)      ", "Center     ", f"{str(usable):17}",
                               "placed by Ctrl+Alt+↑ set in System Settings"])
        finally:
            # Back to Ctrl+Alt+C, the same way, for the other tests.
            change(0x04000000 | 0x08000000 | ord("C"))
            wait_until("Center's shortcut back in the layout file",
                       lambda: layout("Center").get("keys") ==
                       {"keyCode": 8, "modifiers": ["control", "option"]})
            process.terminate()
            process.wait(timeout=10)
            wait_until("the linguist window to close", lambda: s.window("linguist") is None)

    def test_the_tray_icon_opens_the_panel_by_the_pointer_inside_the_usable_area(self):
        s = self.session
        pid = s.orvane_process.pid
        items = wait_until("Orvane's icon in the tray", s.tray_items)
        self.assertEqual(len(items), 1, items)
        name, path = items[0]
        item = "/" + path
        properties = s.run("gdbus", "call", "--session", "--dest", name, "--object-path", item,
                           "--method", "org.freedesktop.DBus.Properties.GetAll",
                           "org.kde.StatusNotifierItem")
        self.assertIn("'IconPixmap': <[(", properties)
        # A click on the icon in a panel on the bottom edge (the layer-shell panel stands where
        # Plasma's would): the host calls Activate, and the panel opens at the pointer, above
        # the desktop's panel.
        frame, usable = next(screen for screen in s.screens() if screen[0] != screen[1])
        x, y = usable[0] + usable[2] - 150, usable[1] + usable[3] + 30
        s.press("move", str(x), str(y))

        def click():
            s.run("gdbus", "call", "--session", "--dest", name, "--object-path", item,
                  "--method", "org.kde.StatusNotifierItem.Activate", str(x), str(y))

        click()
        panel = wait_until("the panel", lambda: s.window("orvane", active=True, pid=pid))
        px, py, pw, ph = panel["frame"]
        try:
            self.assertTrue(usable[0] <= px and px + pw <= usable[0] + usable[2] and
                            usable[1] <= py and py + ph <= usable[1] + usable[3],
                            f"the panel at {panel['frame']}, outside {usable}")
            self.assertTrue(px <= x <= px + pw, f"the panel at {panel['frame']}, not by x {x}")
            self.table.append(["Orvane's tray icon", "panel      ", f"{str(usable):17}",
                               f"opened at {tuple(panel['frame'])} for a click at {(x, y)}"])
        finally:
            # A second click closes it.
            click()
            wait_until("the panel to close", lambda: s.window("orvane", pid=pid) is None)

    def test_the_command_line_lists_the_layouts(self):
        status, out, err = self.session.orvane_command("list")
        self.assertEqual(status, 0, err)
        names = [line.split("\t")[0] for line in out.splitlines()]
        for name in NAMES.values():
            self.assertIn(name, names)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
