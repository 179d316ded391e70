# press_to_place.py: how fast a shortcut puts a window at its target, against wmctrl and xdotool
# moving the same window and a _NET_MOVERESIZE_WINDOW sent directly, and what the idle orvane costs
# (resident memory, wake-ups per minute).
#
#   python3 press_to_place.py <orvane> <shortcuts> <PressToPlace> [presses=50] [idle seconds=60]
#                             [window manager=openbox]   (kwin_x11, or another of tools/desktop.sh)
#
# It starts a private desktop (Xvfb, openbox, tint2) with orvane and an xclock; the timings are
# taken by the PressToPlace program (built with the benchmarks), which sends the key events
# through XTEST and watches the window's ConfigureNotify on its own connection. orvane runs with
# ORVANE_TRACE=1, so the time it spends outside the mover's child is read from its trace (the
# program pauses between moves, so the requests never overlap).
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from orvane_session import Session  # noqa: E402


def traced(stderr):
    """The trace's requests: for each, the times of its points in milliseconds."""
    requests, current = [], {}
    for line in stderr.splitlines():
        parts = line.split()
        if len(parts) != 4 or parts[0] != "orvane-trace:":
            continue
        point, ms = parts[2], float(parts[3])
        if point == "pressed":
            current = {}
            requests.append(current)
        current[point] = ms
    return [r for r in requests if "published" in r and "requested" in r and "exited" in r]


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
    orvane, shortcuts, program = sys.argv[1:4]
    presses = int(sys.argv[4]) if len(sys.argv) > 4 else 50
    idle_seconds = float(sys.argv[5]) if len(sys.argv) > 5 else 60.0
    wm = sys.argv[6] if len(sys.argv) > 6 else "openbox"
    print(f"window manager: {wm}")
    with Session(ROOT, orvane, shortcuts, tray=True, wm=wm) as session:
        session.env["ORVANE_TRACE"] = "1"
        process = session.start_orvane()
        session.install_mover_shortcut()
        window = session.start_clock()
        x, y, w, h = session.usable_area()
        left, right = (x, y, w // 2, h), (x + w - w // 2, y, w // 2, h)
        out = subprocess.run([program, window, str(presses), ",".join(map(str, left)),
                              ",".join(map(str, right))], capture_output=True, text=True,
                             env=session.env, timeout=600)
        if out.returncode != 0:
            sys.stderr.write(out.stderr)
            return 1

        # Idle: nothing happens on the desktop; count what wakes orvane.
        time.sleep(2)
        before = wakeups(process.pid)
        time.sleep(idle_seconds)
        after = wakeups(process.pid)
        # A thread that started meanwhile counts from zero; one that ended is not seen.
        woken = sum(count - before.get(thread, 0) for thread, count in after.items())
        rss = resident_kib(process.pid)
        session.stop_orvane()
        requests = traced(session.orvane_stderr())

    if requests:
        def span(a, b):
            return statistics.median(r[b] - r[a] for r in requests)
        # Orvane's own work: from the press to the plan, and from the child's exit to the
        # outcome. The child waits ahead of the press (started after the last move) and is
        # given the request once planned; those started for their request are counted.
        own = statistics.median((r["planned"] - r["pressed"]) + (r["published"] - r["exited"])
                                for r in requests)
        started = sum(1 for r in requests if "spawned" in r)
        print(f"trace, median of {len(requests)} requests (ms): "
              f"pressed→planned {span('pressed', 'planned'):.3f}, "
              f"pressed→requested {span('pressed', 'requested'):.3f}, "
              f"requested→exited {span('requested', 'exited'):.3f}, "
              f"exited→read back {span('exited', 'readBack'):.3f}, "
              f"read back→published {span('readBack', 'published'):.3f}")
        print(f"orvane's own time outside the child (press to plan, exit to outcome), "
              f"median: {own:.3f} ms; {started} of {len(requests)} requests started their "
              f"child after the press")
    print(f"idle resident memory: {rss / 1024:.1f} MiB")
    print(f"idle wake-ups per minute: {woken * 60 / idle_seconds:.1f} "
          f"(over {idle_seconds:.0f} s)")
    sys.stdout.write(out.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
