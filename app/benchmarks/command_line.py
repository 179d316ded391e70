# command_line.py: how long the command line takes, whole runs of `orvane` against the running
# Orvane on a private desktop, without a session bus and with a private one: `orvane list`,
# `orvane run` until the window is at its target (alternating two layouts), and a second start
# handing over to the first. Medians of `runs` each.
#
#   python3 command_line.py <orvane> <shortcuts> [runs=30]
import statistics
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from orvane_session import Session  # noqa: E402


def median_ms(action, runs):
    times = []
    for i in range(runs):
        start = time.monotonic()
        action(i)
        times.append(time.monotonic() - start)
    return 1000 * statistics.median(times)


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

        def run(i):
            status, _, err = session.orvane_command("run", names[i % 2])
            if status != 0 or session.frame(clock) != frames[i % 2]:
                raise RuntimeError(f"run {i}: status {status}, {err.strip()}")

        def hand_over(i):
            status, _, _ = session.orvane_command()
            session.run("xdotool", "key", "Escape")  # closes the panel it showed
            if status != 0:
                raise RuntimeError(f"second start {i}: status {status}")

        return {
            "list": median_ms(lambda i: session.orvane_command("list"), runs),
            "run": median_ms(run, runs),
            "second start": median_ms(hand_over, runs),
        }


def main():
    orvane, shortcuts = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    for bus in (False, True):
        results = measure(orvane, shortcuts, runs, bus)
        channel = "session bus" if bus else "lock and socket"
        for what, ms in results.items():
            print(f"{channel:16} {what:13} median {ms:7.1f} ms of {runs}")


if __name__ == "__main__":
    main()
