# command_channel_e2e.py: the real orvane's command channel under abuse: a flood of idle
# connections, a string-list count with nothing behind it, names with control characters, a
# fallback runtime folder another user made first, and two starts of which one sees the session
# bus and the other does not.
#
#   python3 command_channel_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import json
import os
import resource
import socket
import subprocess
import sys
import unittest
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import IDENTIFIER, Session, wait_until  # noqa: E402

# Connections that sit idle, made by a process of their own with room for them all: more than
# the 1,024 descriptors Orvane has.
FLOOD = r"""
import resource, socket, sys
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 8192), hard))
held = []
for _ in range(int(sys.argv[2])):
    s = socket.socket(socket.AF_UNIX)
    try:
        s.connect(sys.argv[1])
    except OSError:
        s.close()
        continue
    held.append(s)
print(len(held), flush=True)
sys.stdin.read()
"""


def closed_by_orvane(connection, timeout=30.0):
    """Whether Orvane closes the connection within `timeout` seconds."""
    connection.settimeout(timeout)
    try:
        while connection.recv(4096):
            pass
        return True
    except (socket.timeout, TimeoutError):
        return False
    except ConnectionResetError:
        return True


class CommandChannel(unittest.TestCase):
    def list_answers(self, session):
        status, out, err = session.orvane_command("list")
        self.assertEqual(status, 0, err)
        return out

    def test_the_socket_serves_on_through_floods_and_bad_requests(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=False) as session:
            session.install_mover_shortcut()
            orvane = session.start_orvane()
            path = str(session.home / "runtime" / IDENTIFIER / "instance.socket")

            # A count of 0x7fffffff strings with nothing after it.
            counted = socket.socket(socket.AF_UNIX)
            counted.connect(path)
            counted.sendall(b"\x7f\xff\xff\xff")
            self.assertTrue(closed_by_orvane(counted), "the impossible count is refused")
            counted.close()
            self.assertIsNone(orvane.poll())

            # An idle connection is closed in time.
            idle = socket.socket(socket.AF_UNIX)
            idle.connect(path)
            self.assertTrue(closed_by_orvane(idle), "an idle connection is closed")
            idle.close()

            # A flood of idle connections leaves the command line working.
            flood = subprocess.Popen([sys.executable, "-c", FLOOD, path, "1500"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            try:
                self.assertGreater(int(flood.stdout.readline()), 1100)
                self.list_answers(session)
            finally:
                flood.stdin.close()
                flood.wait(30)
            wait_until("the socket file", lambda: os.path.exists(path))
            self.list_answers(session)

            # Control characters in a name never reach the terminal as they are.
            document = json.loads(session.layout_file().read_text())
            document["layouts"][0]["name"] = "Evil\x1b]0;owned\x07\x00after"
            replacement = session.layout_file().with_name("replacement.json")
            replacement.write_text(json.dumps(document))
            os.replace(replacement, session.layout_file())
            listed = wait_until("the new name in the list",
                                lambda: (out := self.list_answers(session)) and "Evil" in out and
                                out, timeout=30)
            first = listed.splitlines()[0].split("\t")[0]
            self.assertEqual(first, "Evil\\x1b]0;owned\\x07\\x00after")
            self.assertEqual(len(listed.splitlines()), 4)
            self.assertIsNone(orvane.poll())
            self.assertEqual(session.stop_orvane(), 0)

    @unittest.skipUnless(os.geteuid() == 0, "makes a folder of another user's")
    def test_a_fallback_folder_another_user_made_is_passed_over(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=False) as session:
            shared = session.home / "shared-tmp"
            shared.mkdir(mode=0o1777)
            taken = shared / f"{IDENTIFIER}-{os.geteuid()}"
            taken.mkdir(mode=0o777)
            os.chown(taken, 65534, 65534)
            session.env.pop("XDG_RUNTIME_DIR")
            session.env["TMPDIR"] = str(shared)
            session.install_mover_shortcut()
            orvane = session.start_orvane()
            self.assertIsNone(orvane.poll())
            self.assertIn(str(taken), session.orvane_stderr())
            self.assertEqual(list(taken.iterdir()), [], "nothing of Orvane's in the other's folder")
            own = session.home / "cache" / f"{IDENTIFIER}-{os.geteuid()}"
            self.assertTrue((own / "instance.socket").exists())
            self.list_answers(session)
            self.assertEqual(session.stop_orvane(), 0)

    def test_a_start_without_the_bus_finds_the_orvane_on_it(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=False, bus=True) as session:
            session.install_mover_shortcut()
            orvane = session.start_orvane()
            without_bus = dict(session.env)
            without_bus.pop("DBUS_SESSION_BUS_ADDRESS")
            second = subprocess.run([str(session.orvane), "quit"], env=without_bus,
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(second.returncode, 0, second.stderr)
            self.assertEqual(orvane.wait(30), 0, "the first Orvane quit when asked over the socket")

            orvane = session.start_orvane()
            another = subprocess.run([str(session.orvane)], env=without_bus,
                                     capture_output=True, text=True, timeout=60)
            self.assertEqual(another.returncode, 0, another.stderr)
            self.assertIsNone(orvane.poll())
            self.assertEqual(session.stop_orvane(), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
