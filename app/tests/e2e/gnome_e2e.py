# gnome_e2e.py: the real orvane on a headless GNOME Shell (Wayland, two monitors) with Orvane's
# extension: the shortcuts mutter holds named at the first start, then, once freed the way the
# README says, the halves (pressed again: two thirds, one third), Full Screen, Center and Next
# Display (to the other monitor and back) placing a GTK 4 window (a Wayland client) and an xterm
# (Xwayland), undo, `orvane run` and `orvane list`.
# Keys are pressed through mutter's remote desktop interface, as a user's keyboard would.
#
#   python3 gnome_e2e.py <source dir> <orvane> <shortcuts> <artifact dir> <extension folder>
import json
import sys
import unittest
import uuid
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS, EXTENSION = sys.argv[1:6]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from gnome_session import GnomeSession  # noqa: E402
from orvane_session import next_display, wait_until  # noqa: E402

FREE_THE_HALVES = {
    "org.gnome.desktop.wm.keybindings switch-to-workspace-left": "['<Super>Page_Up']",
    "org.gnome.desktop.wm.keybindings switch-to-workspace-right": "['<Super>Page_Down']",
}


def monitor_of(session, frame):
    """The (geometry, work area) of the monitor holding the frame's centre."""
    x, y, w, h = frame
    cx, cy = x + w / 2, y + h / 2
    for geometry, area in session.monitors():
        gx, gy, gw, gh = geometry
        if gx <= cx < gx + gw and gy <= cy < gy + gh:
            return geometry, area
    raise AssertionError(f"the window {frame} is on no monitor")


class OnGnomeShell(unittest.TestCase):
    def test_layouts_place_a_wayland_and_an_xwayland_window(self):
        with GnomeSession(ROOT, ORVANE, SHORTCUTS, EXTENSION) as session:
            session.install_mover_shortcut()
            session.start_orvane()
            # GNOME switches workspaces with Ctrl+Alt+← and →: the first start says so.
            text = wait_until("the taken shortcuts on standard error",
                              lambda: "Left Half" in session.orvane_stderr() and
                              "record other shortcuts" in session.orvane_stderr() and
                              session.orvane_stderr(), timeout=60)
            self.assertIn("Ctrl+Alt+←", text)
            self.assertIn("Ctrl+Alt+→", text)
            self.assertNotIn("Ctrl+Alt+C  Center\nChange", text)
            _, listed, _ = session.orvane_command("list")
            self.assertEqual([line.split("\t")[0] for line in listed.splitlines()],
                             ["Left Half", "Right Half", "Full Screen", "Center"])

            # Freed as the README says, and Orvane started again, they are Orvane's.
            self.assertEqual(session.stop_orvane(), 0)
            for key, value in FREE_THE_HALVES.items():
                session.gsettings_set(*key.rsplit(" ", 1), value)
            # The shell learns of the change from dconf a moment later.
            for accelerator in ("<Control><Alt>Left", "<Control><Alt>Right"):
                wait_until(f"mutter to give {accelerator} up",
                           lambda: session.is_free(accelerator), timeout=60)
            # Next Display on Ctrl+Alt+N, added as the layout editor would add it.
            document = json.loads(session.layout_file().read_text())
            document["layouts"].append({
                "id": str(uuid.uuid4()).upper(), "name": "Next Display",
                "action": {"type": "moveToDisplay", "target": "next"},
                "keys": {"keyCode": 45, "modifiers": ["control", "option"]}})
            session.layout_file().write_text(json.dumps(document))
            session.start_orvane()

            for command, app, exact in ((["gtk4-demo"], "org.gtk.Demo4", True),
                                        (["xterm", "-geometry", "80x24+300+300"], "XTerm", False)):
                with self.subTest(app):
                    self.place(session, command, app, exact)

            self.assertEqual(session.stop_orvane(), 0)

    def place(self, session, command, app, exact):
        process = session.start(*command)
        window = session.window_of(app)[0]
        wait_until(f"{app} to have the focus", lambda: session.focused() == window, timeout=60)
        _, (x, y, w, h) = monitor_of(session, session.frame_of(window))

        def lands(target, what):
            def accept(frame):
                if frame is None:
                    return False
                if exact:
                    return frame == target
                # An xterm takes whole character cells: the corner exact, the size at most a
                # cell smaller than asked.
                return frame[:2] == target[:2] and all(
                    t - 20 < f <= t for f, t in zip(frame[2:], target[2:]))
            session.wait_for_frame(window, accept, f"{app}: {what} at {target}")
            return session.frame_of(window)

        # The left half, pressed again, steps through two thirds and one third.
        for fraction in (1 / 2, 2 / 3, 1 / 3):
            session.press("ctrl+alt+left")
            lands((x, y, round(w * fraction), h), f"left {fraction:.2f}")
        session.press("ctrl+alt+right")
        right = lands((x + w - round(w / 2), y, round(w / 2), h), "right half")
        session.press("ctrl+alt+c")
        cw, ch = right[2], right[3]
        centred = lands((x + round((w - cw) / 2), y + round((h - ch) / 2), cw, ch), "centred")

        # Next Display takes it to the same place on the other monitor, and back.
        area = (x, y, w, h)
        other = next(a for _, a in session.monitors() if a != area)
        session.press("ctrl+alt+n")
        there = lands(next_display(centred, area, other), "on the other monitor")
        session.press("ctrl+alt+n")
        centred = lands(next_display(there, other, area), "back on its monitor")
        session.press("ctrl+alt+return")
        lands((x, y, w, h), "full screen")

        # Undo puts it back where Center left it.
        status, _, err = session.orvane_command("undo")
        self.assertEqual(status, 0, err)
        lands(centred, "back after undo")

        # The command line runs a layout on the focused window.
        status, out, err = session.orvane_command("run", "Left Half")
        self.assertIn(status, (0, 1) if not exact else (0,), out + err)
        lands((x, y, round(w / 2), h), "left half from the command line")

        process.terminate()
        process.wait(10)
        wait_until(f"{app} to close", lambda: session.frame_of(window) is None)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
