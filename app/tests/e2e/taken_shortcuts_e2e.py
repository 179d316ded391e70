# taken_shortcuts_e2e.py: on openbox with the key bindings it ships with, which switch desktops
# with Ctrl+Alt+← and Ctrl+Alt+→, Orvane's first start names those two shortcuts as taken by
# another program, in the user's language, and later starts say nothing.
#
#   python3 taken_shortcuts_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import sys
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import Session, wait_until  # noqa: E402


def start_and_listen(session):
    """Starts orvane, waits until its tray icon shows (the start-up notices come before it) and
    returns what it said on standard error."""
    session.start_orvane()
    wait_until("Orvane's tray icon", session.tray_icon, timeout=20)
    return session.orvane_stderr()


class TakenShortcuts(unittest.TestCase):
    def test_the_first_start_names_the_taken_shortcuts_once_in_the_users_language(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True, wm="openbox-default") as session:
            for language, opening in (("en", "another program"), ("es", "otro programa")):
                with self.subTest(language):
                    session.env["LANGUAGE"] = language
                    said = start_and_listen(session)
                    lines = said.splitlines()
                    self.assertIn(opening, lines[0].lower())
                    self.assertEqual([line.split("  ")[1] for line in lines[1:3]],
                                     ["Ctrl+Alt+←", "Ctrl+Alt+→"], said)
                    self.assertNotIn("Ctrl+Alt+↩", said, "only the taken ones")
                    self.assertEqual(session.stop_orvane(), 0)

                    # A later start, with the library kept, says nothing.
                    session.orvane_log.close()
                    self.assertEqual(start_and_listen(session), "")
                    self.assertEqual(session.stop_orvane(), 0)
                    session.orvane_log.close()
                    # The next language starts afresh, as a first start does.
                    session.layout_file().unlink()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
