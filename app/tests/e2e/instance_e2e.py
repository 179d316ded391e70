# instance_e2e.py: one Orvane per session and the command line that drives it, with the real
# orvane on a private desktop: without a session bus (the lock and socket in $XDG_RUNTIME_DIR)
# and with a private one (the name org.orvane.Orvane).
#
#   python3 instance_e2e.py <source dir> <orvane> <shortcuts> <artifact dir>
import ast
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import IDENTIFIER, Session, wait_until  # noqa: E402


def tray_icons(session):
    """Orvane's icons in the tray: its small viewable windows."""
    icons = []
    for window in session.run("xdotool", "search", "--classname", "orvane", check=False).split():
        info = session.run("xwininfo", "-id", window, check=False)
        size = re.search(r"Width: (\d+).*?Height: (\d+)", info, re.S)
        if size and int(size.group(1)) <= 64 and int(size.group(2)) <= 64 and \
                "Map State: IsViewable" in info:
            icons.append(window)
    return icons


class CommandLine:
    """The scenario, on a session with or without a bus, in English or Spanish."""

    bus = False
    language = None
    done = "done"
    # ORVANE_WINDOW_SYSTEM, when the scenario sets it.
    window_system = None

    def test_one_instance_and_its_command_line(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True, bus=self.bus) as session:
            if self.window_system:
                session.env["ORVANE_WINDOW_SYSTEM"] = self.window_system
            if self.language:
                settings = session.home / "config" / IDENTIFIER / "Orvane.ini"
                settings.parent.mkdir(parents=True, exist_ok=True)
                settings.write_text(f"[General]\nlanguage={self.language}\n")
            # The first start opens the welcome page once its check of the mover shortcut ends,
            # which would close the panel shown below: the scenario runs on a later start.
            session.start_orvane()
            session.install_mover_shortcut()
            self.assertEqual(session.stop_orvane(), 0)
            orvane = session.start_orvane()
            wait_until("Orvane's tray icon", session.tray_icon)

            # A second start hands over to the first and ends: the first shows its main window.
            status, out, err = session.orvane_command()
            self.assertEqual((status, out, err), (0, "", ""))
            window = wait_until("the main window of the first Orvane", session.main_window)
            self.assertIsNone(orvane.poll())
            self.assertEqual(len(tray_icons(session)), 1, "one tray icon")
            session.close_window(window)

            # The list: the four initial layouts, with their shortcuts and ids.
            layouts = session.layouts()
            status, out, err = session.orvane_command("list")
            self.assertEqual((status, err), (0, ""))
            rows = [line.split("\t") for line in out.splitlines()]
            self.assertEqual([row[0] for row in rows], [layout["name"] for layout in layouts])
            self.assertEqual([row[2] for row in rows], [layout["id"] for layout in layouts])
            self.assertEqual(rows[0][1], "Ctrl+Alt+←")
            left, right = layouts[0]["name"], layouts[1]["name"]

            # Another user gets no answer (tried where the test may take another user's id).
            if os.geteuid() == 0:
                other = subprocess.run(
                    ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                     str(session.orvane), "list"],
                    env=session.env, capture_output=True, text=True, timeout=30)
                self.assertIn(other.returncode, (1, 2), other.stderr)
                self.assertEqual(other.stdout, "")

            # A run moves the active window and prints its outcome.
            clock = session.start_clock()
            x, y, width, height = session.usable_area()
            status, out, err = session.orvane_command("run", right)
            self.assertEqual((status, err), (0, ""))
            self.assertIn(right, out)
            self.assertIn(self.done, out)
            right_half = (x + width // 2, y, width - width // 2, height)
            session.wait_for_frame(clock, right_half)

            # Case does not matter when no name matches exactly; an id works as well.
            status, out, err = session.orvane_command("run", left.upper())
            self.assertEqual(status, 0, err)
            session.wait_for_frame(clock, (x, y, width // 2, height))
            status, out, err = session.orvane_command("run", layouts[1]["id"].lower())
            self.assertEqual(status, 0, err)
            session.wait_for_frame(clock, right_half)
            status, _, _ = session.orvane_command("undo")
            self.assertEqual(status, 0)
            session.wait_for_frame(clock, (x, y, width // 2, height))

            # An unknown name lists the closest ones and moves nothing.
            status, out, err = session.orvane_command("run", right[:-1] + "x")
            self.assertEqual((status, out), (1, ""))
            self.assertIn(f"  {right}\n", err)
            self.assertEqual(session.frame(clock), (x, y, width // 2, height))

            # A killed Orvane leaves its lock or name behind: nothing answers, and a new start
            # comes up all the same.
            orvane.send_signal(signal.SIGKILL)
            orvane.wait(10)
            if not self.bus:
                self.assertTrue((session.home / "runtime" / IDENTIFIER / "instance.lock").exists())
            status, out, err = session.orvane_command("run", right)
            self.assertEqual((status, out), (2, ""))
            self.assertTrue(err)
            again = session.start(str(session.orvane), stderr=subprocess.PIPE, text=True)
            wait_until("the new Orvane to answer",
                       lambda: session.orvane_command("list")[0] == 0, timeout=30)
            if self.bus:
                names = session.run("dbus-send", "--session", "--print-reply",
                                    "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus.ListNames")
                self.assertIn('"org.orvane.Orvane"', names)

            # quit returns once that Orvane has ended.
            status, out, err = session.orvane_command("quit")
            self.assertEqual((status, out, err), (0, "", ""))
            self.assertEqual(again.wait(10), 0)
            self.assertEqual(again.stderr.read(), "")
            self.assertEqual(session.orvane_command("list")[0], 2)


def interface(xml, name="org.orvane.Orvane"):
    """The methods and signals of an interface in introspection XML, with their arguments'
    names, types and directions; annotations and comments left out."""
    found = ElementTree.fromstring(xml).find(f"interface[@name='{name}']")
    return {(member.tag, member.get("name")):
            [(arg.get("name"), arg.get("type"), arg.get("direction", "out"))
             for arg in member.findall("arg")]
            for member in found if member.tag in ("method", "signal")}


class TheBusInterface(unittest.TestCase):
    """The typed interface on a private session bus, whose activation file starts Orvane."""

    def call(self, session, method, *args, timeout=30):
        out = session.run("gdbus", "call", "--session", "--dest", IDENTIFIER, "--object-path",
                          "/org/orvane/Orvane", "--timeout", str(timeout), "--method",
                          f"{IDENTIFIER}.{method}", *args)
        return ast.literal_eval(out.strip()) if out.strip() != "()" else ()

    def test_a_call_of_run_starts_orvane_and_places_the_window(self):
        with Session(ROOT, ORVANE, SHORTCUTS, tray=True, bus=True) as session:
            # A first start (the welcome page, the initial layouts) is over before the call.
            session.start_orvane()
            session.install_mover_shortcut()
            self.assertEqual(session.stop_orvane(), 0)
            # The activation file in the user's own services folder, and the display handed to
            # what the bus starts, as a desktop session does.
            services = session.home / "data" / "dbus-1" / "services"
            services.mkdir(parents=True)
            (services / f"{IDENTIFIER}.service").write_text(
                f"[D-BUS Service]\nName={IDENTIFIER}\nExec={session.orvane}\n")
            session.run("gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                        "--object-path", "/org/freedesktop/DBus", "--method",
                        "org.freedesktop.DBus.UpdateActivationEnvironment",
                        f"{{'DISPLAY': '{session.env['DISPLAY']}'}}")

            clock = session.start_clock()
            x, y, width, height = session.usable_area()
            status, outcome = self.call(session, "Run", "Right Half", timeout=120)
            self.assertEqual(status, 0, outcome)
            self.assertIn("Right Half", outcome)
            session.wait_for_frame(clock, (x + width // 2, y, width - width // 2, height))

            # The interface is the one described in the repository.
            live = session.run("gdbus", "introspect", "--session", "--dest", IDENTIFIER,
                               "--object-path", "/org/orvane/Orvane", "--xml")
            described = (Path(ROOT) / "app/instance/org.orvane.Orvane.xml").read_text()
            self.assertEqual(interface(live), interface(described))

            layouts = self.call(session, "List")[0]
            self.assertEqual([row[0] for row in layouts],
                             [layout["name"] for layout in session.layouts()])
            self.assertEqual(layouts[0][1], "Ctrl+Alt+←")

            # Every run is signalled, also one from the command line; a failing one with its
            # status.
            monitor = session.start("gdbus", "monitor", "--session", "--dest", IDENTIFIER,
                                    stdout=subprocess.PIPE, text=True)
            wait_until("the monitor", lambda: "is owned by" in monitor.stdout.readline())
            self.assertEqual(session.orvane_command("run", "Left Half")[0], 0)
            session.wait_for_frame(clock, (x, y, width // 2, height))
            ready, _, _ = select.select([monitor.stdout], [], [], 30)
            self.assertTrue(ready, "a signal")
            signalled = monitor.stdout.readline()
            self.assertIn(f"{IDENTIFIER}.LayoutRan ('Left Half', 0, ", signalled)
            status, outcome = self.call(session, "Run", "No Such Layout")
            self.assertEqual(status, 1)
            self.assertIn("No Such Layout", outcome)
            self.assertEqual(self.call(session, "Undo")[0], 0)
            session.wait_for_frame(clock, (x + width // 2, y, width - width // 2, height))

            # Quit ends the Orvane the bus started, and the name goes with it.
            self.assertEqual(self.call(session, "Quit"), ())
            wait_until("the name to go", lambda: session.orvane_command("list")[0] == 2,
                       timeout=30)


class WithoutABus(CommandLine, unittest.TestCase):
    pass


class OnASessionBusInSpanish(CommandLine, unittest.TestCase):
    bus = True
    language = "es"
    done = "hecho"
    window_system = "x11"


class TheWindowSystem(unittest.TestCase):
    def test_an_unknown_window_system_asked_for_is_named_and_exits_2(self):
        env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        env.update(ORVANE_WINDOW_SYSTEM="mir", DISPLAY=":0")
        run = subprocess.run([ORVANE], env=env, capture_output=True, text=True,
                             stdin=subprocess.DEVNULL, timeout=30)
        self.assertEqual((run.returncode, run.stdout, run.stderr),
                         (2, "", "orvane: ORVANE_WINDOW_SYSTEM=mir is not a window system; use "
                                 "x11, sway, kwin or gnome\n"))


class WithoutADisplay(unittest.TestCase):
    def test_a_start_without_a_display_says_what_it_needs_and_exits_1(self):
        home = Path(tempfile.mkdtemp(prefix="orvane-no-display."))
        try:
            env = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                  "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE")}
            env.update(HOME=str(home), XDG_CONFIG_HOME=str(home), XDG_RUNTIME_DIR=str(home),
                       XDG_STATE_HOME=str(home), XDG_DATA_HOME=str(home), LANGUAGE="en")
            for display in (None, ":99999"):  # none at all, and one that does not answer
                with self.subTest(display=display):
                    if display:
                        env["DISPLAY"] = display
                    out = subprocess.run([ORVANE], capture_output=True, text=True, env=env,
                                         stdin=subprocess.DEVNULL, timeout=60)
                    self.assertEqual(out.returncode, 1, out.stderr)
                    lines = out.stderr.splitlines()
                    self.assertEqual(len(lines), 1, out.stderr)
                    self.assertIn("needs a graphical session", lines[0])
                    self.assertEqual(out.stdout, "")
        finally:
            shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
