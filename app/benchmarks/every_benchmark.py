# every_benchmark.py: every whole-program benchmark in one run, each figure beside its peer's,
# and at the end one table of them (Markdown, as the README shows it) with the machine's load.
#
#   python3 every_benchmark.py <release build folder> [--quick]
#
# It runs, one after the other, each on its own private desktop: press_to_place.py on openbox
# and on kwin_x11 and command_line.py (`press runs` times each, so that the spread between runs
# shows), start_and_panel.py, grid_overlay.py when it is there, and the press-to-place
# benchmarks of the Wayland desktops whose compositor is installed (sway, kwin_wayland,
# gnome-shell). Every benchmark's own output is printed as it ends. A benchmark that fails is
# reported in the table with its status, and the others still run. --quick makes every run
# short (few presses, small libraries), to try the script itself.
import os
import re
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent


def load():
    one, five, _ = os.getloadavg()
    return one, five


def run(name, command, timeout=3600):
    """Runs one benchmark script; returns its standard output, or None when it failed."""
    print(f"== {name}: {' '.join(str(c) for c in command)}", flush=True)
    try:
        done = subprocess.run([str(c) for c in command], capture_output=True, text=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        print(f"{name}: no end within {timeout} s", flush=True)
        return None
    sys.stdout.write(done.stdout)
    if done.returncode != 0:
        sys.stdout.write(done.stderr[-4000:])
        print(f"{name}: status {done.returncode}", flush=True)
        return None
    return done.stdout


def number(pattern, text):
    found = re.search(pattern, text, re.MULTILINE)
    return float(found.group(1)) if found else None


def spread(values):
    """'median (min–max over n runs)' of the figures that are there."""
    values = [v for v in values if v is not None]
    if not values:
        return None, "failed"
    median = statistics.median(values)
    if len(values) == 1:
        return median, f"{median:.2f}"
    return median, f"{median:.2f} ({min(values):.2f}–{max(values):.2f} over {len(values)} runs)"


def press_to_place(build, wm, runs, presses, idle):
    """One row of press → placed on an X11 window manager, from `runs` runs."""
    figures = {"orvane": [], "xdotool": [], "wmctrl": [], "direct": []}
    for _ in range(runs):
        out = run(f"press to place, {wm}",
                  [sys.executable, HERE / "press_to_place.py", build / "app/orvane",
                   build / "WindowSystem/shortcuts/shortcuts",
                   build / "app/benchmarks/PressToPlace", presses, idle, wm]) or ""
        figures["orvane"].append(number(r"^key press to frame at target \(orvane\).*: ([\d.]+) ms",
                                        out))
        figures["xdotool"].append(number(r"^xdotool windowmove.*: ([\d.]+) ms", out))
        figures["wmctrl"].append(number(r"^wmctrl -e, median.*: ([\d.]+) ms", out))
        figures["direct"].append(number(r"^_NET_MOVERESIZE_WINDOW sent directly.*: ([\d.]+) ms",
                                        out))
    ratios = {peer: [o / p for o, p in zip(figures["orvane"], figures[peer])
                     if o is not None and p is not None] for peer in ("xdotool", "wmctrl")}
    orvane = spread(figures["orvane"])[1]
    peers = ", ".join(f"{name} {spread(figures[key])[0]:.2f}" for key, name in
                      (("xdotool", "xdotool"), ("wmctrl", "wmctrl -e"), ("direct", "direct"))
                      if spread(figures[key])[0] is not None)
    return (f"key press → placed, {wm} (ms)", orvane, peers or "failed",
            f"to xdotool {spread(ratios['xdotool'])[1]} (goal 0.8); "
            f"to wmctrl -e {spread(ratios['wmctrl'])[1]} (goal below 1)")


def command_line(build, runs, rounds):
    """The rows of `orvane run` and `orvane list` beside `wmctrl -e`, from `runs` runs: a run's
    figures vary with the desktop's start more than with its rounds."""
    outs = [run("command line", [sys.executable, HERE / "command_line.py", build / "app/orvane",
                                 build / "WindowSystem/shortcuts/shortcuts", rounds]) or ""
            for _ in range(runs)]
    rows = []
    for command in ("orvane run", "orvane list"):
        cells, peers, ratios = [], [], []
        for channel in ("lock and socket", "session bus"):
            mine = [number(rf"^{channel}\s+{command}\s+median\s+([\d.]+) ms", out)
                    for out in outs]
            peer = [number(rf"^{channel}\s+wmctrl -e\s+median\s+([\d.]+) ms", out)
                    for out in outs]
            ratio = [m / p for m, p in zip(mine, peer) if m and p]
            cells.append(f"{spread(mine)[0]:.1f}" if spread(mine)[0] is not None else "failed")
            peers.append(f"{spread(peer)[0]:.1f}" if spread(peer)[0] is not None else "failed")
            ratios.append(spread(ratio)[1])
        rows.append((f"`{command}`, socket / bus (ms)", " / ".join(cells),
                     "wmctrl -e " + " / ".join(peers), " / ".join(ratios) + " (goal 1.5)"))
    return rows


def libraries(build, sizes, clicks):
    """start_and_panel.py's table: its header and its rows, as lists of cells."""
    out = run("libraries", [sys.executable, HERE / "start_and_panel.py", build / "app/orvane",
                            build / "WindowSystem/shortcuts/shortcuts", sizes, clicks])
    if out is None:
        return None
    # A figure it could not read is a dash, still followed by its unit.
    lines = [re.split(r"\s{2,}", re.sub(r"-\s+ms", "-", line.strip()))
             for line in out.splitlines()]
    header = next((cells for cells in lines if cells[0] == "layouts"), None)
    rows = [cells for cells in lines if header and len(cells) == len(header) and
            cells[0].isdigit()]
    return [header] + rows if header else None


def overlay(build, presses):
    """grid_overlay.py's rows: each case's median, with its spread over the presses."""
    script = HERE / "grid_overlay.py"
    if not script.exists():
        return []
    out = run("grid overlay", [sys.executable, script, build / "app/orvane",
                               build / "WindowSystem/shortcuts/shortcuts", presses])
    if out is None:
        return [("grid shortcut → overlay drawn (ms)", "failed", "", "goal 50 ms")]
    rows = []
    for line in out.splitlines():
        found = re.match(r"^(.+?)\s+([\d.]+) ms\s+([\d.]+) ms\s+([\d.]+) ms$", line.strip())
        if found:
            name, median, low, high = found.groups()
            rows.append((f"grid shortcut → overlay drawn, {name} (ms)", f"{median} ({low}–{high})",
                         "", "goal 50 ms"))
    return rows


def wayland(build, presses):
    """The Wayland desktops' press-to-place rows, for each compositor installed."""
    benchmarks = [
        ("sway", "sway", "sway_press_to_place.py", [], r"^swaymsg process:\s+median ([\d.]+)",
         "swaymsg process"),
        ("KWin (Wayland)", "kwin_wayland", "kwin_press_to_place.py",
         [build / "WindowSystem/kwin/tests/kwin-input"],
         r"^script loaded and run by gdbus:\s+median ([\d.]+)", "script run by gdbus"),
        ("GNOME Shell (Wayland)", "gnome-shell", "gnome_press_to_place.py", [],
         r"^extension's move by gdbus call:\s+median ([\d.]+)", "extension's move by gdbus"),
    ]
    rows = []
    for desktop, compositor, script, extra, peer_pattern, peer_name in benchmarks:
        if shutil.which(compositor) is None or not (HERE / script).exists():
            continue
        out = run(f"press to place, {desktop}",
                  [sys.executable, HERE / script, build / "app/orvane",
                   build / "WindowSystem/shortcuts/shortcuts", *extra, presses]) or ""
        mine = number(r"^press -> placed, orvane:\s+median ([\d.]+)", out)
        peer = number(peer_pattern, out)
        # sway's benchmark also times Orvane's own part, from sway's binding event.
        binding = number(r"^\s+of which binding -> placed:\s+median ([\d.]+)", out)
        cell = f"{mine:.1f}" if mine is not None else "failed"
        ratio = f"{mine / peer:.2f}" if mine and peer else ""
        if binding is not None and peer:
            cell += f" (from the binding event {binding:.1f})"
            ratio += f" (from the binding event {binding / peer:.2f})"
        rows.append((f"key press → placed, {desktop} (ms)", cell,
                     f"{peer_name} {peer:.1f}" if peer is not None else "failed", ratio))
    return rows


def main():
    if len(sys.argv) < 2:
        sys.stderr.write("usage: every_benchmark.py <release build folder> [--quick]\n")
        return 2
    build = Path(sys.argv[1]).resolve()
    quick = "--quick" in sys.argv[2:]
    press_runs, presses, idle = (1, 10, 2) if quick else (3, 40, 10)
    started = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    load_before = load()
    begin = time.time()

    rows = [press_to_place(build, wm, press_runs, presses, idle)
            for wm in ("openbox", "kwin_x11")]
    rows += command_line(build, press_runs, 10 if quick else 40)
    library = libraries(build, "4,1000" if quick else "4,1000,10000,100000", 3 if quick else 10)
    rows += overlay(build, 5 if quick else 20)
    rows += wayland(build, 5 if quick else 20)

    load_after = load()
    minutes = (time.time() - begin) / 60
    print()
    print(f"One run of every benchmark, {started}, {minutes:.0f} minutes by the wall clock, on "
          f"this machine "
          f"({os.cpu_count()} cores; load average {load_before[0]:.0f} (1 min) / "
          f"{load_before[1]:.0f} (5 min) at the start, {load_after[0]:.0f} / "
          f"{load_after[1]:.0f} at the end); medians.")
    print()
    print("| goal | Orvane | peers, same rounds | ratio |")
    print("|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    if library:
        print()
        print("| " + " | ".join(library[0]) + " |")
        print("|" + "---|" * len(library[0]))
        for cells in library[1:]:
            print("| " + " | ".join(cells) + " |")
        print()
        print("Goals at 10,000 layouts: tray icon 300 ms, panel 50 ms, main window 300 ms; at "
              "100,000: tray icon 2.5 s, main window 1.5 s; memory at most twice the 4-layout "
              "figure plus the file.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
