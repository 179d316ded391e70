# press_to_place.py: how fast a shortcut puts a window at its target, against xdotool moving the
# same window directly, and what the idle orvane costs (resident memory, wake-ups per minute).
#
#   python3 press_to_place.py <orvane> <shortcuts> [presses=50] [idle seconds=60]
#
# Both timings are taken the same way: from just before the xdotool command starts until the
# window's frame, polled with xwininfo, is the target; so the ratio compares Orvane's whole path
# (the key grab, the runner, the mover shortcut's child process, the move) with a plain move.
import statistics
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from orvane_session import Session, wait_until  # noqa: E402


def timed(session, command, window, target):
    start = time.monotonic()
    session.run(*command)
    wait_until(f"frame {target}", lambda: session.frame(window) == target, 10, 0.0005)
    return time.monotonic() - start


def wakeups(pid):
    """Context switches of each thread of the process so far, by thread: each is one wake-up
    or one preemption."""
    counts = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        total = 0
        for line in (task / "status").read_text().splitlines():
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                total += int(line.split()[1])
        counts[task.name] = total
    return counts


def resident_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def main():
    orvane, shortcuts = sys.argv[1:3]
    presses = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    idle_seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 60.0
    with Session(ROOT, orvane, shortcuts, tray=True) as session:
        process = session.start_orvane()
        session.install_mover_shortcut()
        window = session.start_clock()
        x, y, w, h = session.usable_area()
        left, right = (x, y, w // 2, h), (x + w - w // 2, y, w // 2, h)

        # Alternating left and right so that every press moves the window (a repeated press of
        # one layout would step through other sizes instead).
        session.run("xdotool", "key", "--clearmodifiers", "ctrl+alt+Right")
        session.wait_for_frame(window, right)
        orvane_times = []
        for i in range(presses):
            keys, target = ("ctrl+alt+Left", left) if i % 2 == 0 else ("ctrl+alt+Right", right)
            orvane_times.append(timed(session, ["xdotool", "key", "--clearmodifiers", keys],
                                      window, target))

        # The same moves made directly. xdotool places the client area, so its targets are
        # the frames above less the window manager's extents.
        frame = session.frame(window)
        client = session.client_geometry(window)
        dw, dh = frame[2] - client[2], frame[3] - client[3]
        direct_times = []
        for i in range(presses):
            fx, fy, fw, fh = left if i % 2 == 0 else right
            command = ["xdotool", "windowmove", window, str(fx), str(fy),
                       "windowsize", window, str(fw - dw), str(fh - dh)]
            direct_times.append(timed(session, command, window, (fx, fy, fw, fh)))

        # Idle: nothing happens on the desktop; count what wakes orvane.
        time.sleep(2)
        before = wakeups(process.pid)
        time.sleep(idle_seconds)
        after = wakeups(process.pid)
        # A thread that started meanwhile counts from zero; one that ended is not seen.
        woken = sum(count - before.get(thread, 0) for thread, count in after.items())
        rss = resident_kib(process.pid)
        session.stop_orvane()

    orvane_ms = statistics.median(orvane_times) * 1000
    direct_ms = statistics.median(direct_times) * 1000
    print(f"key press to window at target, median of {presses}: {orvane_ms:.1f} ms")
    print(f"xdotool windowmove + windowsize, median of {presses}: {direct_ms:.1f} ms")
    print(f"ratio: {orvane_ms / direct_ms:.2f}")
    print(f"idle resident memory: {rss / 1024:.1f} MiB")
    print(f"idle wake-ups per minute: {woken * 60 / idle_seconds:.1f} "
          f"(over {idle_seconds:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
