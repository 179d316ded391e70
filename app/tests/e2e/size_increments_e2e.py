# size_increments_e2e.py: a window that sizes itself in steps (an xterm's character cells) lands
# on the size it accepts nearest the target, the outcome says it settled there rather than
# "done", and pressing the shortcut again still steps through the alternate sizes.
#
#   python3 size_increments_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import re
import sys
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import Session, wait_until  # noqa: E402


class SizeIncrements(unittest.TestCase):
    def test_an_xterm_settles_near_each_step_of_a_repeated_press(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True) as session:
            session.start_orvane()
            session.install_mover_shortcut()
            session.close_window(wait_until("the welcome page", session.main_window, timeout=20))
            xterm = session.start_window("xterm", "-geometry", "70x20+40+40", classname="xterm")
            hints = session.run("xprop", "-id", xterm, "WM_NORMAL_HINTS")
            step = [int(n) for n in re.search(r"resize increment: (\d+) by (\d+)", hints).groups()]
            x, y, width, height = session.usable_area()

            frames = []
            for fraction in (1 / 2, 2 / 3, 1 / 3):
                wanted = round(width * fraction)
                session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+Left")
                frame = wait_until(f"the xterm near {wanted} wide", lambda: (
                    lambda f: f if f and f[:2] == (x, y) and abs(f[2] - wanted) < step[0] and
                    abs(f[3] - height) < step[1] else None)(session.frame(xterm)))
                frames.append(frame)
                if frame != (x, y, wanted, height):
                    self.assertEqual(session.outcome_tones(
                        Path(ARTIFACTS) / "size-increments-panel.png"), (False, False),
                        "neither placed exactly nor failed: settled")
                    session.run("xdotool", "windowactivate", xterm)
            self.assertEqual(len(set(frames)), 3, frames)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
