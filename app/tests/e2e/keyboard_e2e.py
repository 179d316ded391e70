# keyboard_e2e.py: the real orvane on a private desktop whose keyboard has a US and a German
# layout, or a German one only, and changes layout while orvane runs: each shortcut stays on its
# own key, and keys are named by what they type.
#
#   python3 keyboard_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import json
import re
import sys
import unittest
import uuid
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import Session, wait_until  # noqa: E402

HALF = {"unit": "fraction", "value": 0.5}
WHOLE = {"unit": "fraction", "value": 1}
ZERO = {"unit": "fraction", "value": 0}
# Where a layout puts the window: the left or the right half of the usable area.
PLACES = {
    "left": {"x": ZERO, "y": ZERO, "width": HALF, "height": WHOLE},
    "right": {"x": HALF, "y": ZERO, "width": HALF, "height": WHOLE},
}


def write_library(session, layouts):
    """A layout file of the layouts (name, place, virtual key code), each on control + option."""
    document = {
        "version": 4,
        "layouts": [{
            "id": str(uuid.uuid4()).upper(),
            "name": name,
            "action": {"type": "place", "placement": PLACES[place]},
            "keys": {"keyCode": code, "modifiers": ["control", "option"]},
        } for name, place, code in layouts],
        "spacing": {"points": 0, "screenEdges": True},
        "grid": {"columns": 6, "rows": 4},
        "repeatResizes": False,
    }
    session.layout_file().parent.mkdir(parents=True, exist_ok=True)
    session.layout_file().write_text(json.dumps(document))


def key_names(text):
    """The name each layout's shortcut is shown by, from the message orvane prints when the
    desktop has no tray: one "  <keys>  <layout>" line per shortcut."""
    return {name: keys for keys, name in re.findall(r"^  (\S+)  (.+)$", text, re.M)}


class KeysByPosition(unittest.TestCase):
    def start(self, session, layouts):
        write_library(session, layouts)
        # Installed first: a start that finds the mover shortcut missing opens the welcome page
        # once its check ends, whose window would take the focus from the sample window at any
        # moment of the steps below.
        session.install_mover_shortcut()
        orvane = session.start_orvane()
        text = wait_until("the message on standard error", session.orvane_stderr)
        clock = session.start_clock()
        x, y, width, height = session.usable_area()
        halves = {"left": (x, y, width // 2, height), "right": (x + width // 2, y, width // 2, height)}
        return orvane, key_names(text), clock, halves

    def press(self, session, clock, keycode, frame):
        """Presses control + option and the key with X keycode `keycode`, a physical key."""
        session.run("xdotool", "key", "--clearmodifiers", f"ctrl+alt+{keycode}")
        session.wait_for_frame(clock, frame)

    def test_two_groups_then_a_layout_switch_while_running(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=False) as session:
            session.run("setxkbmap", "-layout", "us,de")
            # The keys that type Y and Z on a US layout (Z and Y on a German one).
            orvane, names, clock, halves = self.start(
                session, [("Y key", "left", 16), ("Z key", "right", 6)])
            self.assertTrue(names["Y key"].endswith("Y"), names)
            self.assertTrue(names["Z key"].endswith("Z"), names)
            for layout in ("us,de", "de"):
                if layout != "us,de":
                    session.run("setxkbmap", "-layout", layout)
                with self.subTest(layout=layout):
                    self.press(session, clock, 52, halves["right"])
                    self.press(session, clock, 29, halves["left"])
            self.assertIsNone(orvane.poll(), "orvane is still running")
            self.assertEqual(session.stop_orvane(), 0)

    def test_a_german_layout_keeps_8_and_the_key_beside_p_apart(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=False) as session:
            session.run("setxkbmap", "-layout", "de")
            # The 8 key types [ with AltGr on a German layout; the key right of P types ü.
            orvane, names, clock, halves = self.start(
                session, [("8 key", "left", 28), ("Key beside P", "right", 33), ("Y key", "left", 16)])
            self.assertTrue(names["8 key"].endswith("8"), names)
            self.assertTrue(names["Key beside P"].endswith("Ü"), names)
            self.assertTrue(names["Y key"].endswith("Z"), names)
            self.press(session, clock, 34, halves["right"])
            self.press(session, clock, 17, halves["left"])
            self.assertIsNone(orvane.poll(), "orvane is still running")
            self.assertEqual(session.stop_orvane(), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
