# main_window_e2e.py: the real orvane's main window on a private desktop: the welcome page at
# the first start and its install button, the panel's Settings, and a spacing typed on the
# general page that the next move keeps, and the window's frame on a small and on a scaled
# screen, reopened again and again. The window is driven from the keyboard as a user without a
# mouse does: Tab walks the sidebar from the top, then the page.
#
#   python3 main_window_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import json
import re
import sys
import time
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import SHORTCUT_NAME, Session, wait_until  # noqa: E402

# The sidebar's controls before the page's, on a fresh library: the add menu, the four initial
# layouts, then Grid, General and About.
SIDEBAR_CONTROLS = 8
GENERAL_ROW = 7


def mover_installed(session):
    listed = session.run(str(session.shortcuts), "list", "--show-identifiers", check=False)
    return SHORTCUT_NAME in listed


def visible_orvane_windows(session):
    return session.run("xdotool", "search", "--onlyvisible", "--classname", "orvane",
                       check=False).split()


def settled_frame(session, window):
    """The window's frame (decorations included) once it has stayed the same for half a
    second: the window manager frames and places a new window in several steps."""
    seen = {"frame": None, "since": time.monotonic()}

    def steady():
        frame = session.frame(window)
        if frame != seen["frame"]:
            seen.update(frame=frame, since=time.monotonic())
            return None
        return frame if frame and time.monotonic() - seen["since"] >= 0.5 else None
    return wait_until("the window's frame to settle", steady, timeout=20)


def inside(frame, area):
    x, y, w, h = frame
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + w <= ax + aw and y + h <= ay + ah


class MainWindow(unittest.TestCase):
    def test_the_window_opens_and_reopens_at_its_size_inside_small_and_scaled_screens(self):
        # A 1024 x 768 screen, where the window's first size is shorter than the screen with
        # its dock, and a 1920 x 1080 one at twice the scale, where it is taller.
        for size, scale in (("1024x768", None), ("1920x1080", "2")):
            with self.subTest(size=size, scale=scale), \
                    Session(ROOT, ORVANE, SHORTCUTS, tray=True, size=size) as session:
                if scale:
                    session.env["QT_SCALE_FACTOR"] = scale
                session.install_mover_shortcut()
                orvane = session.start_orvane()
                area = session.usable_area()
                window = wait_until("the main window", session.main_window, timeout=20)
                first = settled_frame(session, window)
                self.assertTrue(inside(first, area), f"{first} is not inside {area}")
                if not scale:
                    # The user's own size, smaller than the screen, is the one kept.
                    session.run("xdotool", "windowsize", window, "800", "560")
                    first = wait_until("the new size", lambda: (
                        f := settled_frame(session, window)) != first and f)
                name = f"e2e-main-window-{size}" + (f"-scale-{scale}" if scale else "")
                reopened = []
                for _ in range(5):
                    session.close_window(window)
                    self.assertEqual(session.orvane_command("settings")[0], 0)
                    window = wait_until("the main window", session.main_window, timeout=20)
                    reopened.append(settled_frame(session, window))
                # Always the same frame, of the first one's size; at twice the scale the first,
                # centred one may lie half a point (one pixel) beside the remembered place.
                self.assertEqual(set(reopened), {reopened[0]}, reopened)
                self.assertEqual(reopened[0][2:], first[2:])
                self.assertLessEqual(abs(reopened[0][0] - first[0]), 1 if scale else 0)
                self.assertLessEqual(abs(reopened[0][1] - first[1]), 1 if scale else 0)
                session.screenshot(Path(ARTIFACTS) / f"{name}-after-five-reopens.png")
                self.assertIsNone(orvane.poll())
                self.assertEqual(session.stop_orvane(), 0)

    def test_first_start_opens_welcome_whose_install_makes_shortcuts_move_windows(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            orvane = session.start_orvane()
            window = wait_until("the welcome page", session.main_window, timeout=20)
            self.assertFalse(mover_installed(session))

            # Taskbars and window switchers show Orvane's icon: the window carries it, and its
            # class is the one the desktop entry names.
            # Qt's generic icon comes at 48 x 48 alone; Orvane's at the sizes desktops ask for.
            icon = session.run("xprop", "-id", window, "_NET_WM_ICON")
            sizes = {int(side) for side in re.findall(r"Icon \((\d+) x \1\)", icon)}
            self.assertTrue({16, 32, 128} <= sizes, sizes)
            entry = (Path(ROOT) / "app/resources/org.orvane.Orvane.desktop").read_text()
            startup_class = re.search(r"^StartupWMClass=(.*)$", entry, re.M).group(1)
            wm_class = re.findall(r'"([^"]*)"', session.run("xprop", "-id", window, "WM_CLASS"))
            self.assertEqual(wm_class[1:], [startup_class])

            # The panel keeps its width of 300 with the card of the missing mover shortcut.
            session.click_tray_icon()
            wait_until("the panel, 300 wide", session.panel_window)
            session.screenshot(Path(ARTIFACTS) / "e2e-panel-shortcut-missing.png")
            session.press("Escape")
            wait_until("the panel to close", lambda: session.panel_window() is None)

            session.activate(window)
            session.screenshot(Path(ARTIFACTS) / "e2e-welcome.png")

            # The page's first control is the mover shortcut's install button.
            session.press(*["Tab"] * (SIDEBAR_CONTROLS + 1), "space")
            wait_until("the mover shortcut to be installed", lambda: mover_installed(session))
            time.sleep(0.5)
            session.screenshot(Path(ARTIFACTS) / "e2e-welcome-installed.png")

            # The menu bar's first menu, opened with a click on its title.
            before = set(visible_orvane_windows(session))
            x, y, _, _ = session.client_geometry(window)
            session.run("xdotool", "mousemove", str(x + 24), str(y + 10), "click", "1")
            wait_until("the menu to open", lambda: set(visible_orvane_windows(session)) - before)
            time.sleep(0.3)  # drawn, for the screenshot
            session.screenshot(Path(ARTIFACTS) / "e2e-main-menu.png")
            session.press("Escape")
            wait_until("the menu to close", lambda: set(visible_orvane_windows(session)) <= before)
            session.activate(window)

            clock = session.start_clock()
            x, y, width, height = session.usable_area()
            session.press("ctrl+alt+Left")
            session.wait_for_frame(clock, (x, y, width // 2, height))
            self.assertIsNone(orvane.poll())
            self.assertEqual(session.stop_orvane(), 0)
            self.assertEqual(session.orvane_stderr(), "")

    def test_the_panels_settings_open_the_window_and_a_spacing_set_there_shows_in_moves(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            # Installed before the start, so that the panel never shows the card of a missing
            # mover shortcut (a check that ran before the install would have found none).
            session.install_mover_shortcut()
            orvane = session.start_orvane()
            session.close_window(wait_until("the welcome page", session.main_window, timeout=20))

            # The panel's footer: Settings at its lower left.
            session.click_tray_icon()
            panel, (px, py, pw, ph) = wait_until("the panel", session.panel_window)
            session.run("xdotool", "mousemove", str(px + 40), str(py + ph - 22), "click", "1")
            window = wait_until("the main window", session.main_window, timeout=20)
            self.assertIsNone(session.panel_window(), "opening the window closes the panel")
            session.activate(window)
            session.screenshot(Path(ARTIFACTS) / "e2e-settings-from-panel.png")

            # General, then its first field: the spacing.
            session.press(*["Tab"] * GENERAL_ROW, "space")
            time.sleep(0.5)
            session.press(*["Tab"] * (SIDEBAR_CONTROLS + 1), "ctrl+a", "1", "0", "Return")
            spacing = wait_until("the spacing in the layout file", lambda: json.loads(
                session.layout_file().read_text()).get("spacing", {}).get("points") == 10)
            self.assertTrue(spacing)
            session.screenshot(Path(ARTIFACTS) / "e2e-general-spacing.png")

            clock = session.start_clock()
            x, y, width, height = session.usable_area()
            session.press("ctrl+alt+Left")
            frame = wait_until("the window to move",
                               lambda: (f := session.frame(clock)) and f[0] == x + 10 and f)
            self.assertEqual((frame[0], frame[1], frame[3]), (x + 10, y + 10, height - 20))
            self.assertIsNone(orvane.poll())
            self.assertEqual(session.stop_orvane(), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
