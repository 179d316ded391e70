# gnome_session.py: Orvane running on a private headless GNOME Shell (tools/gnome-desktop.sh),
# for the GNOME end-to-end tests and the benchmark.
#
# A GnomeSession starts the shell with Orvane's extension, starts the real orvane on the GNOME
# back end, presses keys as a user does through mutter's remote desktop interface, and reads the
# shell's windows through the extension, the way the window reader does. Everything it starts
# is ended by close(), also when a step fails; close() fails when the session tried to reach
# the network.
import ast
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from orvane_session import IDENTIFIER, Session, SessionError, end_processes, wait_until

try:
    import dbus
except ImportError:  # an interpreter of its own (a virtual environment) beside Debian's module
    sys.path.append("/usr/lib/python3/dist-packages")
    import dbus

# evdev key codes of the keys the tests press.
KEYS = {"ctrl": 29, "alt": 56, "shift": 42, "super": 125, "left": 105, "right": 106, "up": 103,
        "down": 108, "return": 28, "c": 46, "w": 17, "g": 34, "n": 49, "escape": 1,
        "tab": 15, "space": 57}
# evdev codes of the pointer's buttons.
BTN_LEFT, BTN_RIGHT = 0x110, 0x111


class GnomeSession(Session):
    # Session's ways of running programs and orvane serve here unchanged; the desktop differs.

    def __init__(self, root, orvane, shortcuts, extension, monitors="two", settings=None,
                 enabled=True, unsafe=False, installed=True):
        self.root = Path(root)
        self.orvane = Path(orvane)
        self.shortcuts = Path(shortcuts)
        self.children = []
        self.orvane_process = None
        self.orvane_log = None
        self.state = None
        self.scratch = Path(tempfile.mkdtemp(prefix="orvane-gnome-test."))
        try:
            self.extension = Path(extension)
            self._start_shell(extension if installed else None, monitors, enabled, unsafe)
            for key, value in (settings or {}).items():
                self.gsettings_set(*key.rsplit(" ", 1), value)
            self._keyboard()
            # The extension answers Orvane's programs alone, by the name of the caller's program:
            # the test reads the shell's windows with a gdbus under the stand-in's name.
            self.reader = self.scratch / "reader" / "shortcuts"
            self.reader.parent.mkdir()
            shutil.copy(shutil.which("gdbus"), self.reader)
        except BaseException:
            self.close()
            raise

    # The shell.

    def _start_shell(self, extension, monitors, enabled, unsafe):
        out = subprocess.run(["bash", str(self.root / "tools/gnome-desktop.sh"), "start",
                              "--monitors", monitors] +
                             (["--extension", str(extension)] if extension else []) +
                             ([] if enabled else ["--disabled"]) + (["--unsafe"] if unsafe else []),
                             capture_output=True, text=True, timeout=120)
        values = dict(re.findall(r"^([A-Za-z_]+)=(.*)$", out.stdout, re.M))
        self.state = values.get("STATE")
        if out.returncode != 0 or not self.state:
            raise SessionError(f"GNOME Shell did not start: {out.stderr.strip()}")
        sys.stderr.write(out.stderr)  # a shell started again, a hung child of it ended
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY",
                                   "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS")}
        self.env.update(values)
        self.env.pop("STATE", None)
        self.env["ORVANE_WINDOW_SYSTEM"] = "gnome"
        self.env["GTK_A11Y"] = "none"
        self.env["NO_AT_BRIDGE"] = "1"
        suppressions = self.root / "app/tests/e2e/lsan.supp"
        self.env["LSAN_OPTIONS"] = f"suppressions={suppressions}:print_suppressions=0"
        self.home = Path(self.env["HOME"])

    def _keyboard(self):
        self.bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        remote = self.bus.get_object("org.gnome.Mutter.RemoteDesktop",
                                     "/org/gnome/Mutter/RemoteDesktop")
        path = dbus.Interface(remote, "org.gnome.Mutter.RemoteDesktop").CreateSession()
        self.remote = dbus.Interface(self.bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                                     "org.gnome.Mutter.RemoteDesktop.Session")
        self.remote.Start()
        self.pointer = None  # where the pointer is, once it has been put somewhere

    def press(self, combination, pause=0.05):
        """Presses a combination such as "ctrl+alt+left": the modifiers held in order, the key,
        and all let go in the opposite order."""
        codes = [KEYS[name] for name in combination.lower().split("+")]
        for code in codes:
            self.remote.NotifyKeyboardKeycode(dbus.UInt32(code), True)
        for code in reversed(codes):
            self.remote.NotifyKeyboardKeycode(dbus.UInt32(code), False)
        # Presses one after another at a typist's pace (`pause` seconds after each), as
        # Session.press does: a client that takes keys through Xwayland may merge presses that
        # come all at once.
        time.sleep(pause)

    def click(self, x, y, button=1):
        """Clicks at (x, y) in global coordinates, on the shell's own parts (the top bar) as on
        windows."""
        self.point_at(x, y)
        code = dbus.Int32({1: BTN_LEFT, 3: BTN_RIGHT}[button])
        self.remote.NotifyPointerButton(code, True)
        self.remote.NotifyPointerButton(code, False)
        time.sleep(0.05)

    def point_at(self, x, y):
        """Moves the pointer to (x, y) by relative motions (the remote desktop's absolute ones
        need a screen cast): the first time into the top-left corner, where the shell holds it,
        then on from where it was. (Through the top bar it would pass over the other buttons,
        and an open menu of the top bar gives way to the button under the pointer.)"""
        if self.pointer is None:
            self.remote.NotifyPointerMotionRelative(dbus.Double(-100000), dbus.Double(-100000))
            self.pointer = (0, 0)
        self.remote.NotifyPointerMotionRelative(dbus.Double(x - self.pointer[0]),
                                                dbus.Double(y - self.pointer[1]))
        self.pointer = (x, y)

    def drag(self, start, end):
        """Drags with the left button from `start` to `end` in four steps, at a hand's pace,
        over Xwayland windows: the button goes down once Xwayland has the pointer at `start`
        (mutter hands it the pointer only once the window under it is on screen)."""
        self.point_at(*start)
        wait_until("Xwayland to have the pointer", lambda: self.x_pointer() == tuple(start),
                   timeout=10)
        self.remote.NotifyPointerButton(dbus.Int32(BTN_LEFT), True)
        for step in range(1, 5):
            time.sleep(0.1)
            self.point_at(start[0] + (end[0] - start[0]) * step // 4,
                          start[1] + (end[1] - start[1]) * step // 4)
        time.sleep(0.1)
        self.remote.NotifyPointerButton(dbus.Int32(BTN_LEFT), False)

    def x_pointer(self):
        """Where Xwayland has the pointer (where it last saw it over one of its windows)."""
        found = re.match(r"x:(-?\d+) y:(-?\d+)",
                         self.run("xdotool", "getmouselocation", check=False))
        return tuple(map(int, found.groups())) if found else None

    def shell_eval(self, script):
        """The value of a JavaScript expression in the shell, read from JSON (the shell in its
        unsafe mode only)."""
        out = self.run("gdbus", "call", "--session", "-d", "org.gnome.Shell", "-o",
                       "/org/gnome/Shell", "-m", "org.gnome.Shell.Eval", script)
        found = re.match(r"\((true|false), '(.*)'\)$", out.strip(), re.S)
        if not found or found.group(1) != "true":
            raise SessionError(f"the shell did not evaluate {script}: {out}")
        # gdbus prints the answer, itself JSON, as a quoted string with Python's escapes.
        return json.loads(json.loads(ast.literal_eval(f"'{found.group(2)}'")))

    def indicator(self):
        """The frame of Orvane's icon in the top bar and those of its menu's items (shown or
        not), or None while there is no icon (the shell in its unsafe mode only)."""
        return self.shell_eval(
            "const b = Main.panel.statusArea.orvane; const f = a => "
            "[...a.get_transformed_position(), ...a.get_transformed_size()].map(Math.round); "
            "JSON.stringify(b ? {icon: f(b), items: b.menu._getMenuItems().map(f), "
            "open: b.menu.isOpen, labels: b.menu._getMenuItems().map(i => i.label.text)} "
            ": null)")

    def screenshot(self, path):
        """Saves the whole desktop, the shell's own parts included, as a PNG (the shell in its
        unsafe mode only: it lets no other program take a picture)."""
        self.run("gdbus", "call", "--session", "-d", "org.gnome.Shell.Screenshot", "-o",
                 "/org/gnome/Shell/Screenshot", "-m", "org.gnome.Shell.Screenshot.Screenshot",
                 "false", "false", str(Path(path).resolve()))

    def gsettings_set(self, schema, key, value):
        self.run("gsettings", "set", schema, key, value)

    def install_extension(self):
        """Puts the extension where the package installs it, as an installation during the
        session does: the running shell does not know of it."""
        folder = Path(self.state) / "share/gnome-shell/extensions"
        folder.mkdir(parents=True, exist_ok=True)
        uuid = json.loads((self.extension / "metadata.json").read_text())["uuid"]
        shutil.copytree(self.extension, folder / uuid)

    def restart_shell(self):
        """Ends the shell and starts it again on the same home, as a new login does."""
        out = subprocess.run(["bash", str(self.root / "tools/gnome-desktop.sh"), "restart",
                              self.state], capture_output=True, text=True, timeout=120)
        if out.returncode != 0:
            raise SessionError(f"GNOME Shell did not start again: {out.stderr.strip()}")
        sys.stderr.write(out.stderr)
        values = dict(re.findall(r"^([A-Za-z_]+)=(.*)$", out.stdout, re.M))
        self.env.update({k: v for k, v in values.items() if k != "STATE"})
        self._keyboard()

    # The extension, read as the window reader reads it.

    def _call(self, method, *args):
        out = self.run(str(self.reader), "call", "--session", "-d", "org.orvane.ShellExtension",
                       "-o", "/org/orvane/ShellExtension", "-m",
                       f"org.orvane.ShellExtension.{method}", *args)
        return out

    def is_free(self, accelerator):
        """Whether mutter lets a combination such as "<Control><Alt>Left" be grabbed now. The
        grab is made by a process of its own, and given back when it ends."""
        found = re.search(r"(\d+)", self._call("GrabAccelerator", accelerator))
        return bool(found and int(found.group(1)) != 0)

    def extension_present(self):
        out = self.run("gdbus", "call", "--session", "-d", "org.freedesktop.DBus", "-o",
                       "/org/freedesktop/DBus", "-m", "org.freedesktop.DBus.NameHasOwner",
                       "org.orvane.ShellExtension")
        return "true" in out

    def windows(self):
        """The shell's windows, front-most first: (id, pid, app, (x, y, w, h))."""
        out = self._call("Windows")
        return [(int(i), int(p), app, (int(x), int(y), int(w), int(h))) for i, p, app, x, y, w, h in
                re.findall(r"\((?:uint64 )?(\d+), (-?\d+), '([^']*)', (-?\d+), (-?\d+), (\d+), "
                           r"(\d+)\)", out)]

    def monitors(self):
        """The monitors, the primary first: (geometry, work area), each (x, y, w, h)."""
        out = self._call("Monitors")
        found = []
        for numbers in re.findall(r"\((?:uint32 )?(\d+(?:, -?\d+){8})\)", out):
            values = [int(n) for n in numbers.split(", ")]
            found.append((tuple(values[1:5]), tuple(values[5:9])))
        return found

    def window_of(self, app, timeout=30):
        """The front-most window of `app` once there is one."""
        return wait_until(f"a window of {app}", lambda: next(
            (w for w in self.windows() if w[2] == app), None), timeout)

    def frame_of(self, window_id):
        return next((w[3] for w in self.windows() if w[0] == window_id), None)

    def activate_x11(self, classname):
        """Gives the focus to the Xwayland window of `classname` (its WM_CLASS instance), as a
        pager does, and waits until mutter reports it active on the X screen and has given it
        the keyboard (X's input focus), so that keys pressed from now on reach it; returns the
        X window."""
        window = wait_until(f"the window of {classname}", lambda: self.run(
            "xdotool", "search", "--onlyvisible", "--classname", classname,
            check=False).split(), timeout=30)[0]
        wait_until(f"{classname} to have the focus", lambda: (
            self.run("xdotool", "windowactivate", window, check=False),
            self.run("xdotool", "getactivewindow", check=False).strip() == window)[1],
            timeout=30, interval=0.5)
        wait_until(f"{classname} to have the keyboard", lambda: self.run(
            "xdotool", "getwindowfocus", "-f", check=False).strip() == window, timeout=30)
        return window

    def focused(self):
        out = self._call("FocusedWindow")
        found = re.search(r"\((?:uint64 )?(\d+), (-?\d+), '([^']*)'", out)
        return int(found.group(1)) if "true" in out.split(",")[0] and found else None

    def focused_frame(self):
        """The frame of the window with the keyboard focus, whatever its type, or None."""
        out = self._call("FocusedWindow")
        found = re.search(r"'[^']*', (-?\d+), (-?\d+), (\d+), (\d+)\)", out)
        return tuple(map(int, found.groups())) if "true" in out.split(",")[0] and found else None

    def wait_for_frame(self, window_id, accept, what, timeout=30):
        """Waits until the window's frame satisfies accept(frame); raises SessionError with the
        last one seen."""
        try:
            return wait_until(what, lambda: accept(self.frame_of(window_id)), timeout)
        except SessionError:
            said = self.orvane_stderr() if getattr(self, "orvane_log", None) else ""
            raise SessionError(f"{what}: the window is at {self.frame_of(window_id)}; orvane "
                               f"said: {said[-2000:]}")

    # Orvane.

    def layout_file(self):
        return Path(self.env["XDG_CONFIG_HOME"]) / IDENTIFIER / "layouts.json"

    # Ending.

    def close(self):
        end_processes(self.children)
        self.children = []
        if self.orvane_log:
            self.orvane_log.close()
            self.orvane_log = None
        problem = None
        if self.state:
            out = subprocess.run(["bash", str(self.root / "tools/gnome-desktop.sh"), "stop",
                                  self.state], capture_output=True, text=True, timeout=60)
            self.state = None
            if out.returncode != 0:
                problem = out.stderr.strip()
        shutil.rmtree(self.scratch, ignore_errors=True)
        if problem:
            raise SessionError(problem)
