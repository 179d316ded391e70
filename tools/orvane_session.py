# orvane_session.py: Orvane running on a private desktop, for the end-to-end tests, the headless
# demo and the benchmark.
#
# A Session starts the desktop script's Xvfb and openbox (with a tray panel when asked), gives
# Orvane temporary XDG folders, starts the real orvane, installs the mover shortcut with the
# shortcuts stand-in (as the setup's install does), starts sample windows and reads their frames
# the way the window reader does: the client area plus the window manager's frame extents.
# Everything it starts is ended by close(), also when a step fails.
import ctypes
import json
import math
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

IDENTIFIER = "org.orvane.Orvane"
SHORTCUT_NAME = "Orvane v1"
# The height of the main window's menu bar above its sidebar and page, in the private desktop's
# default font: points inside the window lie this much lower than on the columns themselves.
MENU_BAR_HEIGHT = 19


class SessionError(Exception):
    pass


def rounded(value):
    """Rounds halves away from zero, as the planner's edges are."""
    return math.floor(value + 0.5) if value >= 0 else -math.floor(-value + 0.5)


def next_display(frame, area, other):
    """Where Next Display puts `frame` from the usable area `area`: the same place on `other`,
    in fractions of each area, its edges rounded as the planner rounds them."""
    x, y, w, h = area
    ox, oy, ow, oh = other
    left, top = ox + (frame[0] - x) / w * ow, oy + (frame[1] - y) / h * oh
    right, bottom = left + frame[2] / w * ow, top + frame[3] / h * oh
    return (rounded(left), rounded(top), rounded(right) - rounded(left),
            rounded(bottom) - rounded(top))


def grid_cells(area, columns, rows, c0, r0, c1, r1):
    """The frame the grid overlay gives a window for the cells from column c0, row r0 to column
    c1, row r1 of a grid of `columns` x `rows` over the usable `area` (x, y, w, h)."""
    x, y, w, h = area
    left, top = x + w * c0 / columns, y + h * r0 / rows
    right, bottom = left + w * (c1 - c0 + 1) / columns, top + h * (r1 - r0 + 1) / rows
    return (rounded(left), rounded(top), rounded(right) - rounded(left),
            rounded(bottom) - rounded(top))


def wait_until(what, condition, timeout=10.0, interval=0.02):
    """Polls condition() until it gives a true value, which is returned; raises SessionError
    naming `what` when `timeout` seconds pass first."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SessionError(f"timed out waiting for {what}")
        time.sleep(interval)


def end_processes(processes):
    """Ends the processes, the last started first: each is asked to terminate, and killed when
    it has not ended within 5 seconds."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class XcbScreen(ctypes.Structure):
    _fields_ = [("root", ctypes.c_uint32)]  # the first field is all that is read


class XcbScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.POINTER(XcbScreen)), ("rem", ctypes.c_int),
                ("index", ctypes.c_int)]


class XcbGrabKeyboardReply(ctypes.Structure):
    _fields_ = [("response_type", ctypes.c_uint8), ("status", ctypes.c_uint8),
                ("sequence", ctypes.c_uint16), ("length", ctypes.c_uint32)]


class Session:
    def __init__(self, root, orvane, shortcuts, tray=True, bus=False, wm="openbox",
                 monitors="one", size=None):
        self.root = Path(root)
        self.orvane = Path(orvane)
        self.shortcuts = Path(shortcuts)
        self.home = Path(tempfile.mkdtemp(prefix="orvane-session."))
        self.state = None
        self.children = []
        self.orvane_process = None
        self.env = dict(os.environ)
        for name in ("config", "data", "cache", "state", "runtime"):
            (self.home / name).mkdir(mode=0o700)
        self.env.update(
            HOME=str(self.home),
            XDG_CONFIG_HOME=str(self.home / "config"),
            XDG_DATA_HOME=str(self.home / "data"),
            XDG_CACHE_HOME=str(self.home / "cache"),
            XDG_STATE_HOME=str(self.home / "state"),
            XDG_RUNTIME_DIR=str(self.home / "runtime"),
        )
        # Under the asan preset: system libraries' own leaks are not the program's.
        suppressions = self.root / "app/tests/e2e/lsan.supp"
        self.env["LSAN_OPTIONS"] = f"suppressions={suppressions}:print_suppressions=0"
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        # Orvane claims its name on the session bus where there is one: only a private bus, when
        # asked for, so that sessions never meet on the desktop's own.
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        try:
            if bus:
                self._start_bus()
            self._start_desktop(tray, wm, monitors, size)
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # The desktop.

    def _start_desktop(self, tray, wm, monitors, size):
        args = ["bash", str(self.root / "tools/desktop.sh"), "start", "--wm", wm,
                "--monitors", monitors]
        if size:
            args += ["--size", size]
        if tray:
            args.append("--tray")
        out = subprocess.run(args, capture_output=True, text=True, env=self.env, timeout=60)
        values = dict(re.findall(r"^(DISPLAY|STATE|DBUS_SESSION_BUS_ADDRESS)=(.*)$", out.stdout,
                                 re.M))
        if "DBUS_SESSION_BUS_ADDRESS" in values:
            self.env.setdefault("DBUS_SESSION_BUS_ADDRESS", values["DBUS_SESSION_BUS_ADDRESS"])
        if "STATE" in values:
            self.state = values["STATE"]
        if out.returncode != 0 or "DISPLAY" not in values:
            raise SessionError(f"the desktop did not start: {out.stderr.strip()}")
        self.env["DISPLAY"] = values["DISPLAY"]

    def _start_bus(self):
        process = self.start("dbus-daemon", "--session", "--nofork", "--print-address",
                             stdout=subprocess.PIPE, text=True)
        address = process.stdout.readline().strip()
        if not address:
            raise SessionError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def run(self, *args, check=True):
        """Runs a command on the desktop and returns its standard output."""
        out = subprocess.run(list(args), capture_output=True, text=True, env=self.env, timeout=30)
        if check and out.returncode != 0:
            raise SessionError(f"{' '.join(args)} failed: {out.stderr.strip()}")
        return out.stdout

    def start(self, *args, **kwargs):
        """Starts a program on the desktop; it is ended by close()."""
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(list(args), env=self.env, **kwargs)
        self.children.append(process)
        return process

    def usable_area(self):
        """The usable area of the desktop's one monitor: its work area, as (x, y, w, h)."""
        text = self.run("xprop", "-root", "_NET_WORKAREA")
        numbers = [int(n) for n in re.findall(r"-?\d+", text.split("=", 1)[1])]
        return tuple(numbers[:4])

    # Orvane.

    def layout_file(self):
        return self.home / "config" / IDENTIFIER / "layouts.json"

    def start_orvane(self):
        if getattr(self, "orvane_log", None):
            self.orvane_log.close()
        self.orvane_log = open(self.home / "orvane.stderr", "w+")
        self.orvane_process = self.start(str(self.orvane), stdout=subprocess.DEVNULL,
                                         stderr=self.orvane_log)
        wait_until("the layout file", lambda: self.layout_file().exists() and self.layouts())
        # The layout file is saved before the shortcuts are grabbed and the tray icon is shown.
        # Orvane answers its command line only once it has launched and its event loop runs, so
        # an answer to `orvane list` is the sign that keys pressed from now on reach it.
        wait_until("orvane to answer its command line",
                   lambda: self.orvane_process.poll() is not None or
                   self.orvane_command("list")[0] == 0, timeout=30)
        return self.orvane_process

    def orvane_command(self, *args, timeout=30):
        """Runs `orvane <args>` to its end; returns (exit status, standard output, standard
        error)."""
        out = subprocess.run([str(self.orvane), *args], capture_output=True, text=True,
                             env=self.env, stdin=subprocess.DEVNULL, timeout=timeout)
        return out.returncode, out.stdout, out.stderr

    def layouts(self):
        try:
            return json.loads(self.layout_file().read_text())["layouts"]
        except (OSError, ValueError, KeyError):
            return None

    def restart_with_grid_keys(self, key_code, modifiers):
        """Gives the grid overlay a shortcut, as a user does in the settings: orvane is stopped,
        the layout file gets the shortcut, and orvane starts again."""
        self.stop_orvane()
        document = json.loads(self.layout_file().read_text())
        document["grid"]["keys"] = {"keyCode": key_code, "modifiers": modifiers}
        self.layout_file().write_text(json.dumps(document))
        process = self.start_orvane()
        # The layout file is there already: the icon in the tray tells that orvane has started
        # and holds its shortcuts.
        wait_until("Orvane's tray icon", self.tray_icon)
        return process

    def overlay_panels(self, areas):
        """Those of `areas` (x, y, w, h) that a visible window of orvane covers exactly: the
        grid overlay's panels."""
        found = set()
        for window in self.run("xdotool", "search", "--onlyvisible", "--classname", "orvane",
                               check=False).split():
            frame = self.client_geometry(window)
            if frame in areas:
                found.add(frame)
        return found

    def keyboard_is_grabbed(self):
        """Whether another client holds the keyboard: a grab of it asked for here is refused as
        already grabbed (and one that is granted is given back at once)."""
        xcb = ctypes.CDLL("libxcb.so.1")
        xcb.xcb_connect.restype = ctypes.c_void_p
        xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
        xcb.xcb_get_setup.restype = ctypes.c_void_p
        xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
        xcb.xcb_setup_roots_iterator.restype = XcbScreenIterator
        xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
        xcb.xcb_grab_keyboard.restype = ctypes.c_uint
        xcb.xcb_grab_keyboard.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32,
                                          ctypes.c_uint32, ctypes.c_uint8, ctypes.c_uint8]
        xcb.xcb_grab_keyboard_reply.restype = ctypes.POINTER(XcbGrabKeyboardReply)
        xcb.xcb_grab_keyboard_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
        xcb.xcb_ungrab_keyboard.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        xcb.xcb_flush.argtypes = [ctypes.c_void_p]
        xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
        libc = ctypes.CDLL(None)
        libc.free.argtypes = [ctypes.c_void_p]
        connection = xcb.xcb_connect(self.env["DISPLAY"].encode(), None)
        try:
            root = xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(connection)).data.contents.root
            # owner_events 0, CurrentTime, GrabModeAsync for pointer and keyboard.
            reply = xcb.xcb_grab_keyboard_reply(
                connection, xcb.xcb_grab_keyboard(connection, 0, root, 0, 1, 1), None)
            if not reply:
                return False
            status = reply.contents.status
            libc.free(ctypes.cast(reply, ctypes.c_void_p))
            if status == 0:  # granted: nobody held it
                xcb.xcb_ungrab_keyboard(connection, 0)
                xcb.xcb_flush(connection)
            return status == 1  # AlreadyGrabbed
        finally:
            xcb.xcb_disconnect(connection)

    def drag(self, start, end, before_release=None):
        """Drags with the left button from `start` to `end` (screen points) through their
        midpoint; `before_release` runs while the button is still down."""
        self.run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        if start != end:
            self.run("xdotool", "mousemove", str((start[0] + end[0]) // 2),
                     str((start[1] + end[1]) // 2))
        self.run("xdotool", "mousemove", str(end[0]), str(end[1]))
        if before_release:
            before_release()
        self.run("xdotool", "mouseup", "1")

    def orvane_stderr(self):
        self.orvane_log.flush()
        return (self.home / "orvane.stderr").read_text()

    def install_mover_shortcut(self):
        """Adds the mover shortcut as the setup's install does: the shortcut file beside the
        stand-in, opened with it."""
        self.run(str(self.shortcuts), "open", str(self.shortcuts.parent / f"{SHORTCUT_NAME}.shortcut"))
        listed = self.run(str(self.shortcuts), "list", "--show-identifiers")
        if SHORTCUT_NAME not in listed:
            raise SessionError("the mover shortcut is not listed after installing it")

    def tray_icon(self):
        """The window of Orvane's icon in the panel's tray, or None."""
        for window in self.run("xdotool", "search", "--classname", "orvane", check=False).split():
            info = self.run("xwininfo", "-id", window, check=False)
            size = re.search(r"Width: (\d+).*?Height: (\d+)", info, re.S)
            if size and int(size.group(1)) <= 64 and int(size.group(2)) <= 64 and \
                    "Map State: IsViewable" in info:
                return window
        return None

    def panel_window(self):
        """Orvane's panel while it is shown: its visible window 300 points wide, or None."""
        for window in self.run("xdotool", "search", "--onlyvisible", "--classname", "orvane",
                               check=False).split():
            frame = self.client_geometry(window)
            if frame and frame[2] == 300:
                return window, frame
        return None

    def outcome_tones(self, screenshot):
        """Opens the panel from the tray, saves it to `screenshot` and tells whether its outcome
        line shows the check mark of a placed window and the warning triangle of a failure (in
        the light appearance's colours); then closes the panel."""
        self.click_tray_icon()
        _, frame = wait_until("the panel", self.panel_window)
        time.sleep(0.3)  # one more frame drawn, for the screenshot
        shot = self.screenshot(screenshot)
        tones = (self.count_colour(shot, frame, (46, 156, 85)) > 20,
                 self.count_colour(shot, frame, (255, 59, 48)) > 20)
        self.run("xdotool", "key", "Escape")
        wait_until("the panel to close", lambda: self.panel_window() is None)
        return tones

    def main_window(self):
        """Orvane's main window while it is shown (the visible window titled "Orvane"), or
        None."""
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "^Orvane$",
                         check=False).split()
        return found[0] if found else None

    def activate(self, window):
        """Makes the window the active one and waits until it is."""
        self.run("xdotool", "windowactivate", window, check=False)
        wait_until("the window to become active", lambda: self.run(
            "xdotool", "getactivewindow", check=False).strip() == window)
        time.sleep(0.3)  # the window's own focus handling

    def close_window(self, window):
        """Closes the window from the keyboard (Ctrl+W, as a user does) and waits until it is
        gone."""
        self.activate(window)
        self.press("ctrl+w")
        wait_until("the window to close", lambda: self.main_window() is None)

    def press(self, *keys):
        """Presses the keys one after another, as a user types them."""
        for key in keys:
            self.run("xdotool", "key", "--clearmodifiers", key)
            time.sleep(0.05)

    def _settled_tray_icon(self):
        """The tray icon once it has stayed at one place on the screen for 0.2 s, or None. The
        tray lays its icons out again after one docks, and a click aimed at the icon's place
        before that lands beside it."""
        icon = self.tray_icon()
        place = (icon, self.client_geometry(icon)) if icon else None
        previous = getattr(self, "_tray_icon_place", None)
        if place is None or place != previous:
            self._tray_icon_place = place
            time.sleep(0.2)
            return None
        return icon

    def click_tray_icon(self, button=1):
        """Clicks Orvane's tray icon. A click sooner than Qt's double-click interval (400 ms)
        after the last one would be a double click, which opens nothing: it waits for that."""
        self._tray_icon_place = None
        icon = wait_until("Orvane's tray icon to stay in its place", self._settled_tray_icon)
        since = time.monotonic() - getattr(self, "_last_tray_click", -10.0)
        if since < 0.5:
            time.sleep(0.5 - since)
        self._last_tray_click = time.monotonic()
        self.run("xdotool", "mousemove", "--window", icon, "8", "8", "click", str(button))

    # Sample windows and their frames.

    def start_clock(self):
        """Starts the sample window, an xclock, and waits until it is the active window; returns
        its id. xclock asks for no keyboard focus unless told to, and a window that never takes
        focus never becomes the active window that Orvane acts on."""
        return self.start_window("xclock", "-xrm", "xclock.input: true", classname="xclock")

    def start_window(self, *command, classname):
        """Starts a client and waits until its window is mapped and active; returns its id."""
        self.start(*command)
        window = wait_until(f"the {classname} window", lambda: self.run(
            "xdotool", "search", "--onlyvisible", "--classname", classname, check=False).split())[0]
        self.run("xdotool", "windowactivate", window, check=False)
        wait_until("the window to become active", lambda: self.run(
            "xdotool", "getactivewindow", check=False).strip() == window)
        return window

    def client_geometry(self, window):
        info = self.run("xwininfo", "-id", window, check=False)
        values = {key: int(value) for key, value in re.findall(
            r"(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", info)}
        if len(values) != 4:
            return None
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def frame(self, window):
        """The window's frame as the window reader sees it: the client area grown by the
        window manager's _NET_FRAME_EXTENTS and shrunk by the shadow a client-side decorated
        window draws around itself (_GTK_FRAME_EXTENTS)."""
        client = self.client_geometry(window)
        if client is None:
            return None
        left, right, top, bottom = (d - s for d, s in zip(
            self.cardinals(window, "_NET_FRAME_EXTENTS"), self.cardinals(window, "_GTK_FRAME_EXTENTS")))
        x, y, w, h = client
        return (x - left, y - top, w + left + right, h + top + bottom)

    def minimum_size(self, window):
        """The smallest client size the window accepts (WM_NORMAL_HINTS), or None."""
        text = self.run("xprop", "-id", window, "WM_NORMAL_HINTS", check=False)
        found = re.search(r"minimum size: (\d+) by (\d+)", text)
        return (int(found.group(1)), int(found.group(2))) if found else None

    def cardinals(self, window, name):
        """The four numbers of a window's extents property; zeros when it has none."""
        text = self.run("xprop", "-id", window, name, check=False)
        values = [int(n) for n in re.findall(r"\d+", text.split("=", 1)[1])] if "=" in text else []
        return values if len(values) == 4 else [0, 0, 0, 0]

    def wait_for_frame(self, window, frame, timeout=10.0):
        """Waits until the window has `frame`; raises SessionError with the last one seen."""
        try:
            return wait_until(f"frame {frame}", lambda: self.frame(window) == frame, timeout)
        except SessionError:
            raise SessionError(f"the window is at {self.frame(window)}, not at {frame}")

    def screenshot(self, path, window="root"):
        """Saves the whole screen, or one window with its decorations, as a PNG."""
        Path(path).parent.mkdir(parents=True, exist_ok=True)
        if window == "root":
            self.run("import", "-window", "root", str(path))
        else:
            self.run("import", "-frame", "-window", window, str(path))
        return Path(path)

    def count_colour(self, path, rect, colour):
        """How many pixels of the screenshot inside rect (x, y, w, h) have exactly `colour`
        (an (r, g, b) triple of bytes)."""
        x, y, w, h = rect
        raw = subprocess.run(["convert", str(path), "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                              "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        wanted = bytes(colour)
        return sum(1 for i in range(0, len(raw) - 2, 3) if raw[i:i + 3] == wanted)

    # Ending.

    def stop_orvane(self, timeout=10.0):
        """Asks orvane to quit as a session end does (SIGTERM) and returns its exit status."""
        process = self.orvane_process
        if process is None or process.poll() is not None:
            return process.returncode if process else None
        process.send_signal(signal.SIGTERM)
        return process.wait(timeout)

    def close(self):
        end_processes(self.children)
        self.children = []
        if self.state:
            subprocess.run(["bash", str(self.root / "tools/desktop.sh"), "stop", self.state],
                           env=self.env, timeout=60)
            self.state = None
        if getattr(self, "orvane_log", None):
            self.orvane_log.close()
            self.orvane_log = None
        shutil.rmtree(self.home, ignore_errors=True)
