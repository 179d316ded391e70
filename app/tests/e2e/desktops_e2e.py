# desktops_e2e.py: the real orvane on the window managers people use, one after another, each on
# the private two-monitor desktop with a tint2 tray on the first monitor. On each: Orvane
# starts and names the shortcuts the window manager already holds; the Center, Full Screen and
# half layouts' shortcuts (or, where the window manager holds them, the panel's rows) place an
# xclock, a client-side decorated GTK 3 window (gtk3-widget-factory) and a Qt window (Qt
# Linguist), and the frames read back from the X server are the planner's targets; a maximized
# window is placed too. A table of window manager ×
# window × result is printed at the end and a screenshot of each desktop kept.
#
#   python3 desktops_e2e.py <source dir> <orvane> <shortcuts> <artifact dir> [window manager …]
import json
import math
import shutil
import sys
import time
from pathlib import Path

ROOT, ORVANE, SHORTCUTS, ARTIFACTS = sys.argv[1:5]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import Session, SessionError, wait_until  # noqa: E402

WINDOW_MANAGERS = sys.argv[5:] or ["openbox", "openbox-default", "xfwm4", "kwin_x11", "mutter",
                                   "fluxbox", "i3"]

# The displays of the two-monitor desktop and their usable areas: tint2 stands 30 points tall at
# the bottom of the first monitor (tools/desktop.sh --tray).
USABLE = [(0, 0, 1440, 870), (1440, 0, 1920, 1080)]

# The windows placed on each desktop: (kind, command, WM_CLASS instance name).
WINDOWS = [
    ("xclock", ["xclock", "-xrm", "xclock.input: true"], "xclock"),
    ("GTK 3 (CSD)", ["gtk3-widget-factory"], "gtk3-widget-factory"),
    ("Qt", ["/usr/lib/qt6/bin/linguist"], "linguist"),
]

# Initial layouts by their shortcut: the xdotool keys and the name Orvane shows.
LEFT = ("ctrl+alt+Left", "Ctrl+Alt+←")
RIGHT = ("ctrl+alt+Right", "Ctrl+Alt+→")
FULL = ("ctrl+alt+Return", "Ctrl+Alt+↩")
CENTER = ("ctrl+alt+c", "Ctrl+Alt+C")
# How the notice of taken shortcuts begins (the matrix runs in English).
TAKEN_NOTICE = "Orvane: another program"
# The initial layouts in the order of the panel's rows.
PANEL_ROWS = [LEFT, RIGHT, FULL, CENTER]

# The combinations the window managers hold in their default configuration (they switch
# workspaces with them, so they are never pressed here). Orvane's grab of them is refused and it
# names them at its first start. mutter takes them too, yet Orvane's grab is not refused, so
# Orvane cannot tell.
NAMED = {
    "openbox-default": {LEFT, RIGHT},
    "xfwm4": {LEFT, RIGHT},
    "fluxbox": {LEFT, RIGHT},
}
SILENT = {"mutter": {LEFT, RIGHT}}
# fluxbox frames tint2 like an application window and lays a window of its own over it, so a
# click never reaches the icons in tint2's tray: there the halves are not run at all.
PANEL_UNREACHABLE = {"fluxbox"}


def rounded(value):
    """The planner's rounding: halves away from zero (every coordinate here is positive)."""
    return math.floor(value + 0.5)


def display_of(frame):
    """The usable area of the display that holds the largest part of the frame."""
    def overlap(area):
        x, y, w, h = frame
        ax, ay, aw, ah = area
        return max(0, min(x + w, ax + aw) - max(x, ax)) * max(0, min(y + h, ay + ah) - max(y, ay))
    return max(USABLE, key=overlap)


def target(keys, frame):
    """Where the layout of `keys` puts a window at `frame`."""
    x, y, w, h = area = display_of(frame)
    if keys == FULL:
        return area
    if keys == LEFT:
        return (x, y, rounded(w / 2), h)
    if keys == RIGHT:
        return (rounded(x + w / 2), y, rounded(w / 2), h)
    fw, fh = min(frame[2], w), min(frame[3], h)
    return (rounded(x + w / 2 - fw / 2), rounded(y + h / 2 - fh / 2), fw, fh)


class Desktop:
    """One window manager's run: the results by window kind, in the order they were tried."""

    def __init__(self, wm):
        self.wm = wm
        self.results = {}
        self.problems = []

    def note(self, kind, step, result, ok=True):
        self.results.setdefault(kind, []).append(f"{step} {result}")
        if not ok:
            self.problems.append(f"{self.wm}, {kind}, {step}: {result}")


def press(session, desktop, kind, window, keys, taken, panel=True):
    """Presses a layout's shortcut on the active window and checks where the window went. A
    shortcut the window manager holds runs its layout from the panel instead: the keyboard
    reaches its row (Tab, once for the first layout) and presses it (space)."""
    if keys in taken and not panel:
        desktop.note(kind, keys[1], "taken by the WM")
        return
    before = session.frame(window)
    wanted = target(keys, before)
    if keys in taken:
        how = "taken by the WM; from the panel:"
        try:
            session.click_tray_icon()
            shown, _ = wait_until("the panel", session.panel_window, timeout=3)
        except SessionError:
            # Said in the table rather than hidden: the first click opened nothing.
            how = "taken by the WM; from the panel at the second click:"
            session.click_tray_icon()
            shown, _ = wait_until("the panel", session.panel_window)
        # Keys typed before the panel has the keyboard focus would reach the window under it.
        wait_until("the panel to have the keyboard focus", lambda: session.run(
            "xdotool", "getwindowfocus", check=False).strip() == shown)
        for _ in range(PANEL_ROWS.index(keys) + 1):
            session.run("xdotool", "key", "Tab")
        session.run("xdotool", "key", "space")
        wait_until("the panel to close", lambda: session.panel_window() is None)
    else:
        how = ""
        session.run("xdotool", "key", "--clearmodifiers", keys[0])
    try:
        session.wait_for_frame(window, wanted, timeout=5)
        desktop.note(kind, keys[1], f"{how} ok".strip())
    except SessionError as error:
        # A window whose minimum width is larger than the target's (gtk3-widget-factory is over
        # 1300 wide) gets the target's height at its smallest width; the target's corner unless
        # the window manager keeps it inside the display (i3).
        now = session.frame(window)
        area = display_of(wanted)
        if now and now[1] == wanted[1] and now[3] == wanted[3] and now[2] > wanted[2] and \
                area[0] <= now[0] <= wanted[0]:
            desktop.note(kind, keys[1], f"{how} adjusted to its minimum width {now[2]} at "
                                        f"x = {now[0]}".strip())
        else:
            desktop.note(kind, keys[1], f"{how} wanted {wanted}: {error}".strip(), ok=False)
    if keys in taken:
        session.run("xdotool", "windowactivate", window, check=False)
        wait_until("the window to become active again", lambda: session.run(
            "xdotool", "getactivewindow", check=False).strip() == window)


def run_desktop(wm):
    desktop = Desktop(wm)
    named = NAMED.get(wm, set())
    taken = named | SILENT.get(wm, set())
    panel = wm not in PANEL_UNREACHABLE
    with Session(ROOT, ORVANE, SHORTCUTS, tray=True, wm=wm, monitors="two") as session:
        session.env["LANGUAGE"] = "en"
        orvane = session.start_orvane()
        session.install_mover_shortcut()
        wait_until("Orvane's tray icon", session.tray_icon, timeout=20)
        said = session.orvane_stderr()
        # A fresh library opens the welcome page; closed before a window is placed.
        session.close_window(wait_until("the welcome page", session.main_window, timeout=20))
        # The shortcuts listed under the notice of taken ones (a notice that no tray is there
        # yet may come first, when the tray answers Qt late; the icon still comes).
        notice = said[said.find(TAKEN_NOTICE):] if TAKEN_NOTICE in said else ""
        notice = notice.split("\nChange", 1)[0]
        told = {keys for keys in (LEFT, RIGHT, FULL, CENTER) if f"  {keys[1]}  " in notice}
        if told != named:
            desktop.problems.append(f"{wm}: the start names {sorted(k[1] for k in told)} as "
                                    f"taken, not {sorted(k[1] for k in named)}: {said!r}")
        if said and not said.startswith(("Orvane: another program", "Orvane: this desktop")):
            desktop.problems.append(f"{wm}: unexpected output at start: {said!r}")

        windows = {}
        for kind, command, classname in WINDOWS:
            try:
                windows[kind] = session.start_window(*command, classname=classname)
            except SessionError as error:
                desktop.note(kind, "start", str(error), ok=False)
        for kind, window in windows.items():
            session.run("xdotool", "windowactivate", window, check=False)
            wait_until(f"the {kind} window to become active", lambda: session.run(
                "xdotool", "getactivewindow", check=False).strip() == window)
            for keys in (CENTER, FULL, LEFT, RIGHT):
                press(session, desktop, kind, window, keys, taken, panel)
        session.screenshot(Path(ARTIFACTS) / f"desktop-{wm}.png")

        # A maximized window: Center gives it its own size back on the display's usable area,
        # or, where the halves are free, the left half.
        if "xclock" in windows and wm != "i3":
            window = windows["xclock"]
            session.run("xdotool", "windowactivate", window, check=False)
            session.run("wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz")
            try:
                wait_until("the window to be maximized", lambda: "MAXIMIZED_HORZ" in session.run(
                    "xprop", "-id", window, "_NET_WM_STATE", check=False), timeout=5)
            except SessionError as error:
                desktop.note("xclock maximized", "maximize", str(error), ok=False)
            else:
                keys = LEFT if LEFT not in taken or panel else CENTER
                press(session, desktop, "xclock maximized", window, keys, taken, panel)

        # i3 tiles what its rules do not float, and keeps a tiled window where it is: the
        # outcome must say that the window did not move.
        if wm == "i3":
            # The sample windows are done with: a floating one i3 put on the first display may
            # lie over the tray, where the panel is opened.
            for window in windows.values():
                session.run("xdotool", "windowkill", window, check=False)
            wait_until("the sample windows to close", lambda: not any(
                session.client_geometry(window) for window in windows.values()))
            tiled = session.start_window("xterm", classname="xterm")
            before = session.frame(tiled)
            session.run("xdotool", "key", "--clearmodifiers", CENTER[0])
            time.sleep(1.5)
            tones = session.outcome_tones(Path(ARTIFACTS) / "desktops-i3-panel.png")
            told = "did not move" if tones == (False, True) else f"placed, failed = {tones}"
            desktop.note("xterm tiled", CENTER[1], told,
                         ok=session.frame(tiled) == before and tones == (False, True))

        if orvane.poll() is not None:
            desktop.problems.append(f"{wm}: orvane ended with status {orvane.returncode}")
        elif session.stop_orvane() != 0:
            desktop.problems.append(f"{wm}: orvane did not quit cleanly")
    return desktop


def main():
    Path(ARTIFACTS).mkdir(parents=True, exist_ok=True)
    missing = [tool for tool in ("xclock", "gtk3-widget-factory", "wmctrl")
               if shutil.which(tool) is None]
    if missing:
        print(f"desktops_e2e: missing {', '.join(missing)}: run tools/install-deps.sh")
        return 1
    desktops = []
    for wm in WINDOW_MANAGERS:
        started = time.monotonic()
        try:
            desktop = run_desktop(wm)
        except SessionError as error:
            desktop = Desktop(wm)
            desktop.problems.append(f"{wm}: {error}")
        desktop.seconds = time.monotonic() - started
        desktops.append(desktop)
        print(f"{wm}: {desktop.seconds:.1f} s, {len(desktop.problems)} problem(s)", flush=True)

    print("\nwindow manager   window            result")
    for desktop in desktops:
        for kind, steps in desktop.results.items():
            print(f"{desktop.wm:<16} {kind:<17} {'; '.join(steps)}")
    problems = [p for d in desktops for p in d.problems]
    for problem in problems:
        print(f"FAILED: {problem}")
    (Path(ARTIFACTS) / "desktops.json").write_text(json.dumps(
        [{"wm": d.wm, "results": d.results, "problems": d.problems} for d in desktops], indent=2))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
