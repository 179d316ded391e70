# sway_session.py: Orvane running on a private headless sway desktop, for the sway end-to-end
# tests and the sway benchmark.
#
# A SwaySession is a Session (orvane_session.py: temporary XDG folders, the real orvane, the mover
# shortcut) whose desktop is tools/sway-desktop.sh's: sway with two outputs, swaybar and XWayland,
# run as the desktop's own user. Clients start through sway's exec, as that user; keys go through
# a virtual keyboard of the session's own (wayland_keyboard.py), clicks and drags through a
# virtual pointer (wayland_pointer.py); windows and outputs are read over sway's IPC with swaymsg.
import json
import re
import subprocess
import time
import uuid
from pathlib import Path

from orvane_session import Session, SessionError, wait_until

# The names the desktop script prints, and what a session keeps of them.
DESKTOP_VALUES = ("SWAYSOCK", "WAYLAND_DISPLAY", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "STATE")


# How long a frame must hold before a client's late answer is taken to be over. It is no bound on
# any wait: a frame that does not hold is waited for again.
STEADY = 0.3


def frame_of(node):
    """A view's frame as Orvane's reader gives it: sway's rect grown by its title bar."""
    rect, title = node["rect"], node["deco_rect"]["height"]
    return (rect["x"], rect["y"] - title, rect["width"], rect["height"] + title)


def views(node, floating=False):
    """Every view of a GET_TREE node, as dicts of id, app, pid, frame, floating, focused."""
    if node.get("pid") and (node.get("app_id") or node.get("window_properties")):
        app = node.get("app_id") or node["window_properties"].get("class")
        yield {"id": node["id"], "app": app, "pid": node["pid"], "frame": frame_of(node),
               "floating": floating or node["type"] == "floating_con",
               "focused": node["focused"], "x11": node.get("window") is not None,
               "content": node["window_rect"], "window": node.get("window")}
        return
    for child in node.get("nodes", []):
        yield from views(child, floating)
    for child in node.get("floating_nodes", []):
        yield from views(child, True)


class SwaySession(Session):
    def __init__(self, root, orvane, shortcuts, config=""):
        self.config = config
        super().__init__(root, orvane, shortcuts, tray=False)

    def write_library(self, layouts, repeat_resizes=True):
        """Writes a layout file of `layouts` (name, stored action, virtual key code), each on
        control + option, with no spacing; orvane then starts as on any later start, with no
        welcome page to take the focus."""
        document = {
            "version": 4,
            "layouts": [{"id": str(uuid.uuid4()).upper(), "name": name, "action": action,
                         "keys": {"keyCode": code, "modifiers": ["control", "option"]}}
                        for name, action, code in layouts],
            "spacing": {"points": 0, "screenEdges": True},
            "grid": {"columns": 6, "rows": 4},
            "repeatResizes": repeat_resizes,
        }
        self.layout_file().parent.mkdir(parents=True, exist_ok=True)
        self.layout_file().write_text(json.dumps(document))

    def _start_desktop(self, tray, wm, monitors, size):
        args = ["bash", str(self.root / "tools/sway-desktop.sh"), "start"]
        if self.config:
            extra = self.home / "sway-extra.config"
            extra.write_text(self.config)
            extra.chmod(0o644)
            args += ["--config", str(extra)]
        out = subprocess.run(args, capture_output=True, text=True, env=self.env, timeout=120)
        values = dict(re.findall(r"^([A-Z_]+)=(.*)$", out.stdout, re.M))
        self.state = values.get("STATE")
        if out.returncode != 0 or not all(name in values for name in DESKTOP_VALUES):
            raise SessionError(f"the sway desktop did not start: {out.stderr.strip()}")
        for name in DESKTOP_VALUES[:-1]:
            self.env[name] = values[name]
        self.env["XDG_SESSION_TYPE"] = "wayland"
        # The pointer comes with the desktop: a client (XWayland above all) takes up a pointer
        # that appears while it runs only some time later, and would miss the first clicks.
        self.pointer("move 0 0")
        self.pointer_at = (0, 0)

    def _stop_desktop(self):
        subprocess.run(["bash", str(self.root / "tools/sway-desktop.sh"), "stop", self.state],
                       env=self.env, timeout=60)

    # sway.

    def swaymsg(self, *args):
        """Runs swaymsg with raw JSON output and returns the answer."""
        return json.loads(self.run("swaymsg", "-r", *args))

    def command(self, text):
        results = self.swaymsg(text)
        if not all(result.get("success") for result in results):
            raise SessionError(f"sway refused {text}: {results}")

    def windows(self):
        return list(views(self.swaymsg("-t", "get_tree")))

    def window(self, id):
        return next((w for w in self.windows() if w["id"] == id), None)

    def usable_areas(self):
        """Each output's name and usable area (its visible workspace's rect), in sway's order."""
        workspaces = {w["name"]: w["rect"] for w in self.swaymsg("-t", "get_workspaces")}
        areas = []
        for output in self.swaymsg("-t", "get_outputs"):
            r = workspaces[output["current_workspace"]]
            areas.append((output["name"], (r["x"], r["y"], r["width"], r["height"])))
        return areas

    def launch(self, command):
        """Runs a shell command line on the desktop as its user and returns the first new
        window, once it has taken the size sway gave it."""
        before = {w["id"] for w in self.windows()}
        self.command(f"exec {command}")
        window = wait_until(f"a window of {command}",
                            lambda: next((w for w in self.windows() if w["id"] not in before),
                                         None), timeout=60)
        wait_until(f"{command} to take its size", lambda: self.settled(window["id"]), timeout=30)
        return self.window(window["id"])

    def settled(self, id):
        """Whether a window has the size sway last gave it (an X11 client's is read from
        XWayland)."""
        window = self.window(id)
        if not window:
            return False
        if not window["x11"]:
            return True
        info = self.run("xwininfo", "-id", str(window["window"]), check=False)
        size = re.search(r"Width: (\d+).*?Height: (\d+)", info, re.S)
        return size and (int(size[1]), int(size[2])) == (window["content"]["width"],
                                                         window["content"]["height"])

    def focus(self, id):
        self.command(f"[con_id={id}] focus")
        wait_until("the focus", lambda: (self.window(id) or {}).get("focused"))

    def press(self, *keys):
        """Presses the modifiers ("ctrl", "alt", "shift", "logo") and the last key (an XKB
        keysym name) on the desktop's keyboard (tools/wayland_keyboard.py, a virtual keyboard
        with a whole US keymap, started at the first press and kept): sway takes the shortcuts
        it binds and gives every other key to the focused window, a Wayland client or XWayland's,
        as it would a real keyboard's."""
        if not getattr(self, "keyboard_process", None):
            self.keyboard_process = self.start(
                "python3", str(self.root / "tools/wayland_keyboard.py"),
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self._tell(self.keyboard_process, "keyboard", "press " + " ".join(keys))

    def outputs(self):
        """Each output's name and whole rect, in sway's order."""
        return [(o["name"], (o["rect"]["x"], o["rect"]["y"], o["rect"]["width"],
                             o["rect"]["height"])) for o in self.swaymsg("-t", "get_outputs")]

    def pointer(self, *commands):
        """Moves and clicks the desktop's pointer (tools/wayland_pointer.py, started with the
        desktop and kept, so that a press and the moves after it make a drag): each command is a
        line such as "move X Y", "press" or "release"."""
        if not getattr(self, "pointer_process", None):
            outputs = [rect for _, rect in self.outputs()]
            width = max(x + w for x, _, w, _ in outputs)
            height = max(y + h for _, y, _, h in outputs)
            self.pointer_process = self.start(
                "python3", str(self.root / "tools/wayland_pointer.py"), str(width), str(height),
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        for command in commands:
            self._tell(self.pointer_process, "pointer", command)

    @staticmethod
    def _tell(process, what, command):
        """Gives an input program (the pointer's or the keyboard's) a command and waits for its
        answer, which comes once the desktop has taken it."""
        process.stdin.write(command + "\n")
        process.stdin.flush()
        answer = process.stdout.readline().strip()
        if answer != "ok":
            raise SessionError(f"the {what} did not take {command}: {answer or 'no answer'}")

    def move_pointer(self, x, y):
        """Moves the pointer to x, y as a mouse does, in steps rather than in one jump, the last
        a short one: XWayland puts a press where the last motion over its window left the
        pointer, and a jump onto its window tells it only that the pointer came in (sway 1.7
        sends the enter alone), so a press after a jump reached another point or none."""
        fx, fy = self.pointer_at

        def short(target, start):  # 2 points short of the target, from where the pointer is
            return target + (2 if start > target else -2 if start < target else 0)

        near = (short(x, fx), short(y, fy))
        if near == (x, y):
            near = (x + 2, y)
        path = [(fx + (near[0] - fx) * i // 3, fy + (near[1] - fy) * i // 3) for i in (1, 2)]
        self.pointer(*(f"move {max(px, 0)} {max(py, 0)}" for px, py in path + [near, (x, y)]))
        self.pointer_at = (x, y)

    def click(self, x, y, button=1):
        self.move_pointer(x, y)
        self.pointer(f"press {button}", f"release {button}")

    def drag(self, start, end, before_release=None):
        """Drags with the left button from `start` to `end` through their midpoint, moving as a
        mouse does; `before_release` runs while the button is still down."""
        self.move_pointer(*start)
        self.pointer("press")
        if start != end:
            self.move_pointer((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.move_pointer(*end)
        if before_release:
            before_release()
        self.pointer("release")

    def tray_icon_point(self, output):
        """A point on Orvane's icon in swaybar's tray on output 0 or 1: swaybar puts the tray at
        the right end of the bar, and Orvane's is its only icon."""
        _, (x, y, w, _) = self.outputs()[output]
        _, usable = self.usable_areas()[output]
        return x + w - 10, y + (usable[1] - y) // 2

    def set_frame(self, id, frame, timeout=30.0):
        """Gives a floating window `frame` through sway, as a user dragging it would, and waits
        until it keeps it: a client may still answer an earlier size late, which sway takes
        over the new one, so the frame must hold for a moment before it counts, and is given
        again when it does not."""
        x, y, w, h = frame
        def kept():
            self.command(f"[con_id={id}] resize set width {w} px height {h} px, "
                         f"move absolute position {x} {y}")
            if self.wait_for_frame(id, frame) != tuple(frame):
                return False
            time.sleep(STEADY)
            return self.window(id)["frame"] == tuple(frame)
        wait_until(f"the window to keep {frame}", kept, timeout=timeout)

    def overlay_shown(self, areas):
        """Whether Orvane's grid overlay covers each of `areas` (x, y, w, h) with a panel, both
        where sway shows it (its tree, which sends the pointer's events to the window under the
        pointer) and where XWayland has it (which turns them into X events): a panel has its X
        geometry before sway has mapped it, and sway centres it at the mapping before Orvane moves
        it onto its area."""
        areas = set(areas)
        pid = self.orvane_process.pid
        mapped = {w["frame"] for w in self.windows() if w["pid"] == pid and w["x11"]}
        return mapped & areas == areas and self.overlay_panels(areas) == areas

    def wait_for_overlay(self, areas, timeout=30.0):
        """Waits until the overlay is shown on `areas` and still is a moment later (a request of
        Qt's that sway answers by centring a panel again may come late)."""
        def steady():
            if not self.overlay_shown(areas):
                return False
            time.sleep(STEADY)
            return self.overlay_shown(areas)
        wait_until("the overlay over the usable areas", steady, timeout=timeout)

    def steady_frame(self, id, frame, timeout=10.0):
        """Waits until the window's frame is `frame` and still is a moment later; the frame it
        has in the end."""
        def steady():
            if self.window(id)["frame"] != tuple(frame):
                return False
            time.sleep(STEADY)
            return self.window(id)["frame"] == tuple(frame)
        try:
            wait_until(f"the frame {frame} to hold", steady, timeout=timeout)
        except SessionError:
            pass
        return self.window(id)["frame"]

    def wait_for_frame(self, id, frame, timeout=10.0):
        """Waits until the window's frame is `frame`; returns the frame it has in the end."""
        try:
            wait_until(f"the frame {frame}", lambda: self.window(id)["frame"] == tuple(frame),
                       timeout=timeout)
        except SessionError:
            pass
        return self.window(id)["frame"]

    def screenshot(self, path, window="root"):
        Path(path).parent.mkdir(parents=True, exist_ok=True)
        self.run("grim", str(path))

    def close(self):
        if self.state:
            for process in reversed(self.children):
                if process.poll() is None:
                    process.terminate()
                    process.wait(10)
            self.children = []
            self._stop_desktop()
            self.state = None
        super().close()
