# kwin_session.py: Orvane running on a private headless KDE Plasma desktop (KWin on Wayland),
# for the end-to-end tests and the benchmark.
#
# A KWinSession starts tools/kwin-desktop.sh (KWin with two outputs and a layer-shell panel on a
# private session bus, with Xwayland), gives Orvane XDG folders inside the desktop's throw-away
# HOME, starts the real orvane with ORVANE_WINDOW_SYSTEM=kwin, installs the mover shortcut with
# the shortcuts stand-in, starts client windows, presses keys through kwin-input (KWin's fake
# input) and reads windows and screens from KWin itself with a script of its own, never through
# Orvane. Everything it starts is ended by close(), also when a step fails.
import json
import os
import re
import subprocess
from pathlib import Path

from orvane_session import IDENTIFIER, SHORTCUT_NAME, SessionError, wait_until

# The probe's view of KWin: the screens with their usable areas, and the windows.
PROBE = """
var screens = [];
for (var i = 0; i < workspace.numScreens; ++i) {
  var o = workspace.clientArea(KWin.ScreenArea, i, workspace.currentDesktop);
  var a = workspace.clientArea(KWin.MaximizeArea, i, workspace.currentDesktop);
  screens.push({frame: [o.x, o.y, o.width, o.height], usable: [a.x, a.y, a.width, a.height]});
}
var windows = [], clients = workspace.clientList();
for (var j = 0; j < clients.length; ++j) {
  var c = clients[j], g = c.frameGeometry;
  windows.push({id: String(c.internalId), app: String(c.resourceClass), pid: c.pid,
                caption: String(c.caption), frame: [g.x, g.y, g.width, g.height],
                active: c === workspace.activeClient, x11: !!c.windowId,
                skipTaskbar: !!c.skipTaskbar});
}
report(JSON.stringify({screens: screens, windows: windows}));
"""


class KWinSession:
    def __init__(self, root, orvane, shortcuts, kwin_input):
        self.root = Path(root)
        self.orvane = Path(orvane)
        self.shortcuts = Path(shortcuts)
        self.kwin_input = str(kwin_input)
        self.state = None
        self.children = []
        self.orvane_process = None
        self.orvane_log = None
        self.env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        try:
            self._start_desktop()
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _start_desktop(self):
        out = subprocess.run(["bash", str(self.root / "tools/kwin-desktop.sh"), "start"],
                             capture_output=True, text=True, env=self.env, timeout=120)
        values = dict(line.split("=", 1) for line in out.stdout.splitlines() if "=" in line)
        self.state = values.get("STATE")
        if out.returncode != 0 or "WAYLAND_DISPLAY" not in values:
            raise SessionError(f"the KWin desktop did not start: {out.stderr.strip()}")
        for name in ("WAYLAND_DISPLAY", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                     "HOME"):
            self.env[name] = values[name]
        self.home = Path(values["HOME"])
        for name in ("config", "data", "cache", "state"):
            (self.home / name).mkdir(mode=0o700, exist_ok=True)
        self.env.update(
            XDG_CONFIG_HOME=str(self.home / "config"),
            XDG_DATA_HOME=str(self.home / "data"),
            XDG_CACHE_HOME=str(self.home / "cache"),
            XDG_STATE_HOME=str(self.home / "state"),
            ORVANE_WINDOW_SYSTEM="kwin",
        )
        suppressions = self.root / "app/tests/e2e/lsan.supp"
        self.env["LSAN_OPTIONS"] = f"suppressions={suppressions}:print_suppressions=0"

    def close(self):
        if self.orvane_process and self.orvane_process.poll() is None:
            subprocess.run([str(self.orvane), "quit"], env=self.env, capture_output=True,
                           timeout=30, check=False)
            try:
                self.orvane_process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        for process in reversed(self.children):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.children = []
        if self.orvane_log:
            self.orvane_log.close()
            self.orvane_log = None
        if self.state:
            subprocess.run(["bash", str(self.root / "tools/kwin-desktop.sh"), "stop", self.state],
                           env=self.env, capture_output=True, timeout=60, check=False)
            self.state = None

    def run(self, *args, check=True, timeout=30):
        out = subprocess.run(list(args), capture_output=True, text=True, env=self.env,
                             timeout=timeout)
        if check and out.returncode != 0:
            raise SessionError(f"{' '.join(args)} failed: {out.stderr.strip()}")
        return out.stdout

    def start(self, *args, env=None, **kwargs):
        """Starts a program on the desktop; it is ended by close()."""
        environment = dict(self.env)
        environment.update(env or {})
        process = subprocess.Popen(list(args), env=environment, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)
        self.children.append(process)
        return process

    # What KWin has.

    def probe(self):
        """KWin's screens and windows now, from a script of the test's own."""
        out = self.run("bash", str(self.root / "tools/kwin-desktop.sh"), "probe", self.state,
                       PROBE)
        return json.loads(out.strip().splitlines()[-1])

    def screens(self):
        return [(tuple(s["frame"]), tuple(s["usable"])) for s in self.probe()["screens"]]

    def window(self, app=None, active=None, pid=None):
        """The first window of `app` (and process `pid`, and active when asked) KWin lists."""
        for w in self.probe()["windows"]:
            if (app is None or w["app"] == app) and (active is None or w["active"] == active) \
                    and (pid is None or w["pid"] == pid):
                return w
        return None

    def frame(self, app, pid=None):
        w = self.window(app, pid=pid)
        return tuple(round(v) for v in w["frame"]) if w else None

    def wait_for_frame(self, app, frame, pid=None, timeout=10.0):
        return wait_until(f"{app} at {frame}", lambda: self.frame(app, pid) == tuple(frame),
                          timeout=timeout)

    def kwin_holds(self, key, action="Window Maximize", name="Maximize Window"):
        """Gives one of KWin's own actions the combination `key` (Qt's numbering, as KDE's
        shortcut service has it), as a user does in System Settings."""
        self.run("gdbus", "call", "--session", "--dest", "org.kde.kglobalaccel",
                 "--object-path", "/kglobalaccel", "--method", "org.kde.KGlobalAccel.setShortcut",
                 json.dumps(["kwin", action, "KWin", name]), json.dumps([key]), "6")

    def press(self, *steps):
        """kwin-input steps: press("key", "ctrl+alt+Left")."""
        self.run(self.kwin_input, *steps)

    def start_window(self, *command, app, env=None):
        """Starts a client and waits until its window is the active one; its process."""
        process = self.start(*command, env=env)
        wait_until(f"the {app} window to become active",
                   lambda: self.window(app, active=True), timeout=30)
        return process

    def activate(self, app):
        """Makes `app`'s window the active one, as a click on it would (KWin's own call)."""
        w = self.window(app)
        script = f"""var c = workspace.clientList();
for (var i = 0; i < c.length; ++i) if (String(c[i].internalId) === {json.dumps(w["id"])}) workspace.activeClient = c[i];
report("done");"""
        self.run("bash", str(self.root / "tools/kwin-desktop.sh"), "probe", self.state, script)
        wait_until(f"{app} to become active", lambda: self.window(app, active=True))

    def put(self, app, frame):
        """Moves `app`'s window to `frame` with KWin's own hands (as a user's drag would)."""
        w = self.window(app)
        x, y, width, height = frame
        script = f"""var c = workspace.clientList();
for (var i = 0; i < c.length; ++i) if (String(c[i].internalId) === {json.dumps(w["id"])})
  c[i].frameGeometry = {{x: {x}, y: {y}, width: {width}, height: {height}}};
report("done");"""
        self.run("bash", str(self.root / "tools/kwin-desktop.sh"), "probe", self.state, script)

    def maximize(self, app):
        """Maximizes `app`'s window, as its title bar's button does."""
        w = self.window(app)
        script = f"""var c = workspace.clientList();
for (var i = 0; i < c.length; ++i) if (String(c[i].internalId) === {json.dumps(w["id"])})
  c[i].setMaximize(true, true);
report("done");"""
        self.run("bash", str(self.root / "tools/kwin-desktop.sh"), "probe", self.state, script)

    # The tray.

    def start_tray_host(self):
        """Starts a StatusNotifierItem host (tools/tray_host.py) where Plasma's panel would host
        the tray; Orvane finds it if it starts afterwards."""
        host = subprocess.Popen(["python3", str(self.root / "tools/tray_host.py")], env=self.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        self.children.append(host)
        if host.stdout.readline().strip() != "ready":
            raise SessionError("the tray host did not start")

    def tray_items(self):
        """The items registered with the tray host, as (bus name, object path)."""
        out = self.run("gdbus", "call", "--session", "--dest", "org.kde.StatusNotifierWatcher",
                       "--object-path", "/StatusNotifierWatcher", "--method",
                       "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher",
                       "RegisteredStatusNotifierItems", check=False)
        return [tuple(item.split("/", 1)) for item in re.findall(r"'([^']+)'", out)]

    # Orvane.

    def layout_file(self):
        return self.home / "config" / IDENTIFIER / "layouts.json"

    def orvane_command(self, *args, timeout=30):
        out = subprocess.run([str(self.orvane), *args], capture_output=True, text=True,
                             env=self.env, stdin=subprocess.DEVNULL, timeout=timeout)
        return out.returncode, out.stdout, out.stderr

    def start_orvane(self):
        """Starts orvane, installs the mover shortcut, and closes the welcome page."""
        self.orvane_log = open(self.home / "orvane.stderr", "w+")
        self.orvane_process = subprocess.Popen([str(self.orvane)], env=self.env,
                                               stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL, stderr=self.orvane_log)
        wait_until("orvane to answer its command line",
                   lambda: self.orvane_process.poll() is not None or
                   self.orvane_command("list")[0] == 0, timeout=60)
        if self.orvane_process.poll() is not None:
            raise SessionError(f"orvane ended at its start: {self.orvane_stderr()}")
        self.run(str(self.shortcuts), "open",
                 str(self.shortcuts.parent / f"{SHORTCUT_NAME}.shortcut"))
        pid = self.orvane_process.pid
        wait_until("the welcome page", lambda: self.window(pid=pid, active=True), timeout=30)
        self.press("key", "ctrl+w")
        wait_until("the welcome page to close", lambda: self.window(pid=pid) is None)
        return self.orvane_process

    def orvane_stderr(self):
        if not self.orvane_log:
            return ""
        self.orvane_log.flush()
        self.orvane_log.seek(0)
        return self.orvane_log.read()
