# layout_file_e2e.py: the real orvane's layout file under another program's hands and on a full
# disk: a file changed behind Orvane's back is loaded (and an unusable one kept as it is), and an
# edit that cannot be saved is kept as a recovery copy when Orvane quits, which then ends with a
# non-zero status and names the copy.
#
#   python3 layout_file_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import json
import os
import re
import subprocess
import sys
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import IDENTIFIER, MENU_BAR_HEIGHT, Session, wait_until  # noqa: E402

# The spacing's gap field on the general page, in the main window's client area (points).
GAP_FIELD = (660, 162 + MENU_BAR_HEIGHT)


def listed_names(session):
    status, out, _ = session.orvane_command("list")
    return [line.split("\t")[0] for line in out.splitlines()] if status == 0 else None


def replace_file(path, text):
    """What an editor or a sync tool does: a new file renamed over the old one."""
    other = path.with_name(path.name + ".new")
    other.write_text(text)
    os.replace(other, path)


class LayoutFile(unittest.TestCase):
    def test_a_file_changed_elsewhere_is_loaded_and_an_unusable_one_kept(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=False) as session:
            session.install_mover_shortcut()
            session.start_orvane()
            document = json.loads(session.layout_file().read_text())
            document["layouts"][0]["name"] = "Edited Elsewhere"
            replace_file(session.layout_file(), json.dumps(document))
            names = wait_until("the edit made elsewhere in `orvane list`",
                               lambda: (n := listed_names(session)) and
                               n[0] == "Edited Elsewhere" and n, timeout=30)
            self.assertEqual(len(names), 4)

            session.layout_file().write_text("{")
            wait_until("the unusable file to empty the list",
                       lambda: listed_names(session) == [], timeout=30)
            self.assertEqual(session.layout_file().read_text(), "{")

            document["layouts"][1]["name"] = "Fixed Elsewhere"
            replace_file(session.layout_file(), json.dumps(document))
            wait_until("the mended file in `orvane list`",
                       lambda: (listed_names(session) or [None, None])[1] == "Fixed Elsewhere",
                       timeout=30)
            self.assertEqual(session.stop_orvane(), 0)

    def test_an_edit_on_a_full_disk_is_kept_as_a_recovery_copy_at_quit(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=False) as session:
            folder = session.home / "config" / IDENTIFIER
            folder.mkdir(mode=0o700)
            # A small file system of its own for the configuration folder, in a mount namespace
            # that a holder process keeps and every orvane of the test enters.
            try:
                holder = session.start(
                    "unshare", "-m", "--propagation", "private", "sh", "-c",
                    f"mount -t tmpfs -o size=256k,mode=0700 orvane-full '{folder}' && "
                    "echo mounted && exec sleep 600",
                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            except OSError as error:
                self.skipTest(f"no unshare: {error}")
            if holder.stdout.readline().strip() != "mounted":
                self.skipTest("no tmpfs can be mounted in a mount namespace here")
            inside = Path(f"/proc/{holder.pid}/root")
            wrapper = session.home / "orvane-inside"
            wrapper.write_text(f"#!/bin/sh\nexec nsenter -t {holder.pid} -m -- '{Path(ORVANE).resolve()}' \"$@\"\n")
            wrapper.chmod(0o755)
            session.orvane = wrapper
            file = Path(str(inside) + str(session.layout_file()))
            session.layout_file = lambda: file

            session.install_mover_shortcut()
            session.start_orvane()  # a first start: the welcome page
            self.assertEqual(session.stop_orvane(), 0)
            session.start_orvane()
            saved = file.read_text()

            # The disk fills up.
            filler = os.open(file.with_name("filler"), os.O_WRONLY | os.O_CREAT, 0o600)
            try:
                while os.write(filler, b"\0" * 4096) > 0:
                    pass
            except OSError:
                pass
            finally:
                os.close(filler)

            # The spacing typed on the general page, where `orvane settings` opens the main
            # window; Ctrl+W after it closes the window once the edit is made.
            self.assertEqual(session.orvane_command("settings")[0], 0)
            window = wait_until("the main window", session.main_window, timeout=20)
            session.activate(window)
            session.run("xdotool", "mousemove", "--window", window, *map(str, GAP_FIELD),
                        "click", "1")
            session.press("ctrl+a", "1", "0", "Return")
            session.screenshot(Path(ARTIFACTS) / "e2e-unsaved-general.png")
            session.press("ctrl+w")
            wait_until("the main window to close", lambda: session.main_window() is None)
            self.assertEqual(file.read_text(), saved, "a full disk leaves the file as it was")

            status = session.stop_orvane()
            stderr = session.orvane_stderr()
            self.assertEqual(status, 1, stderr)
            kept = re.search(r"kept in (\S+)", stderr)
            self.assertIsNotNone(kept, stderr)
            copy = Path(kept.group(1))
            self.assertTrue(copy.is_relative_to(session.home / "state"), copy)
            self.assertEqual(json.loads(copy.read_text())["spacing"]["points"], 10)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
