# command_line.py: how long the command line takes, whole runs of `orvane` against the running
# Orvane on a private desktop, without a session bus and with a private one (where the running
# Orvane also owns its bus name; `orvane` still asks on the socket first), each beside its peer in
# the same rounds: `orvane run` (alternating two layouts; it returns once the window is at its
# target) against `wmctrl -e` moving the same window between the same two frames (it returns once
# it has sent the request; the window manager carries it out after), each command moving the
# window from one frame to the other without resizing it; and `orvane list` against `wmctrl -l`.
# The order of the commands is shuffled in each round. A second start handing over to the first
# is timed on its own. Medians of `runs` each, and each command's ratio to `wmctrl -e`.
#
#   python3 command_line.py <orvane> <shortcuts> [runs=40]
import random
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from orvane_session import Session, wait_until  # noqa: E402


def timed(session, *command):
    """Runs one whole process; returns (seconds, exit status, standard error)."""
    start = time.perf_counter()
    done = subprocess.run(list(command), env=session.env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=30)
    return time.perf_counter() - start, done.returncode, done.stderr


def measure(orvane, shortcuts, runs, bus):
    with Session(ROOT, orvane, shortcuts, tray=True, bus=bus) as session:
        # Measured on a later start: the first opens the welcome page.
        session.start_orvane()
        session.install_mover_shortcut()
        session.stop_orvane()
        session.start_orvane()
        clock = session.start_clock()
        x, y, width, height = session.usable_area()
        frames = [(x, y, width // 2, height), (x + width // 2, y, width - width // 2, height)]
        names = [layout["name"] for layout in session.layouts()[:2]]
        times = {"orvane run": [], "wmctrl -e": [], "orvane list": [], "wmctrl -l": []}
        moves = 0

        def run():
            nonlocal moves
            target = frames[moves % 2]
            seconds, status, err = timed(session, str(session.orvane), "run",
                                         names[moves % 2])
            if status != 0 or session.frame(clock) != target:
                raise RuntimeError(f"orvane run: status {status}, {err.strip()}")
            moves += 1
            return seconds

        # wmctrl -e places the frame's corner but sizes the client: it is given the client size
        # that makes the same frame, so that both move the window between the same two frames.
        left_edge, right_edge, top_edge, bottom_edge = session.cardinals(clock,
                                                                         "_NET_FRAME_EXTENTS")

        def wmctrl_move():
            nonlocal moves
            target = frames[moves % 2]
            left, top, w, h = target
            seconds, status, err = timed(
                session, "wmctrl", "-i", "-r", clock, "-e",
                f"0,{left},{top},{w - left_edge - right_edge},{h - top_edge - bottom_edge}")
            if status != 0:
                raise RuntimeError(f"wmctrl -e: status {status}, {err.strip()}")
            wait_until("the window to move", lambda: session.frame(clock) == target)
            moves += 1
            return seconds

        def command(*words):
            def once():
                seconds, status, err = timed(session, *words)
                if status != 0:
                    raise RuntimeError(f"{' '.join(words)}: status {status}, {err.strip()}")
                return seconds
            return once

        actions = {"orvane run": run, "wmctrl -e": wmctrl_move,
                   "orvane list": command(str(session.orvane), "list"),
                   "wmctrl -l": command("wmctrl", "-l")}
        for name in actions:  # one round not counted: caches and the first start of each
            actions[name]()
        for _ in range(runs):
            order = list(actions)
            random.shuffle(order)
            for name in order:
                times[name].append(actions[name]())

        def hand_over():
            start = time.perf_counter()
            status, _, _ = session.orvane_command()
            seconds = time.perf_counter() - start
            session.run("xdotool", "key", "Escape")  # closes the main window it showed
            if status != 0:
                raise RuntimeError(f"second start: status {status}")
            return seconds

        times["second start"] = [hand_over() for _ in range(runs)]
        return {name: 1000 * statistics.median(values) for name, values in times.items()}


def main():
    orvane, shortcuts = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    for bus in (False, True):
        results = measure(orvane, shortcuts, runs, bus)
        channel = "session bus" if bus else "lock and socket"
        peer = results["wmctrl -e"]
        for what, ms in results.items():
            print(f"{channel:16} {what:13} median {ms:7.1f} ms of {runs}"
                  f"   {ms / peer:5.2f}x wmctrl -e")
        print(f"{channel:16} orvane run / wmctrl -e {results['orvane run'] / peer:.2f}, "
              f"orvane list / wmctrl -e {results['orvane list'] / peer:.2f} (goal 1.5)")


if __name__ == "__main__":
    main()
