# gnome_press_to_place.py: on GNOME Shell (Wayland), how long a shortcut takes to put a GTK 4
# window at its target, against the same move asked of Orvane's extension by one whole `gdbus
# call` process, interleaved in one run; the ratio last.
#
#   python3 gnome_press_to_place.py <orvane> <shortcuts> [presses=20]
#
# It starts the private GNOME Shell of tools/gnome-desktop.sh in its unsafe mode (so that the
# extension answers gdbus and this program as it answers Orvane), with orvane and gtk4-demo,
# the halves freed from GNOME's workspace switching. This program reads the window's frame from
# the extension on its own connection every millisecond; a move counts as done when the frame
# first is its target. The press goes through mutter's remote desktop interface.
import statistics
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from gnome_session import GnomeSession, dbus  # noqa: E402
from orvane_session import wait_until  # noqa: E402

FREE_THE_HALVES = {
    "org.gnome.desktop.wm.keybindings switch-to-workspace-left": "['<Super>Page_Up']",
    "org.gnome.desktop.wm.keybindings switch-to-workspace-right": "['<Super>Page_Down']",
}


def main():
    orvane, shortcuts = sys.argv[1:3]
    presses = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    extension = Path(shortcuts).parents[1] / "gnome/extension/orvane@orvane.org"
    with GnomeSession(ROOT, orvane, shortcuts, extension, monitors="one",
                      settings=FREE_THE_HALVES, unsafe=True) as s:
        s.install_mover_shortcut()
        s.start_orvane()
        s.start("gtk4-demo")
        window = s.window_of("org.gtk.Demo4")[0]
        wait_until("the window to have the focus", lambda: s.focused() == window, timeout=60)
        shell = dbus.Interface(s.bus.get_object("org.orvane.ShellExtension",
                                                "/org/orvane/ShellExtension"),
                               "org.orvane.ShellExtension")
        (_, (x, y, w, h)), = s.monitors()
        left = (x, y, round(w / 2), h)
        right = (x + w - round(w / 2), y, round(w / 2), h)

        def placed_at(target):
            def seen():
                found, (_, _, _, fx, fy, fw, fh) = shell.Window(dbus.UInt64(window))
                return time.monotonic() * 1000 if found and (fx, fy, fw, fh) == target else None
            return wait_until(f"the window at {target}", seen, timeout=20, interval=0.001)

        # Orvane moves the window from the right half to the left one, gdbus back: each press
        # is a first run of Left Half, so it never steps to another size.
        orvane_ms, direct_ms = [], []
        for i in range(presses + 1):
            start = time.monotonic() * 1000
            s.run("gdbus", "call", "--session", "-d", "org.orvane.ShellExtension", "-o",
                  "/org/orvane/ShellExtension", "-m", "org.orvane.ShellExtension.MoveResizeFrame",
                  str(window), *map(str, right))
            elapsed = placed_at(right) - start
            if i > 0:  # the first move only puts the window in its starting place
                direct_ms.append(elapsed)
            if i == presses:
                break
            start = time.monotonic() * 1000
            s.press("ctrl+alt+left", pause=0)
            orvane_ms.append(placed_at(left) - start)

        orvane_median = statistics.median(orvane_ms)
        direct_median = statistics.median(direct_ms)
        print(f"presses: {presses} (Left Half, gtk4-demo on Wayland, one monitor of 1440x900)")
        print(f"press -> placed, orvane:        median {orvane_median:.1f} ms, "
              f"min {min(orvane_ms):.1f}, max {max(orvane_ms):.1f}")
        print(f"extension's move by gdbus call: median {direct_median:.1f} ms, "
              f"min {min(direct_ms):.1f}, max {max(direct_ms):.1f}")
        print(f"ratio orvane / gdbus call: {orvane_median / direct_median:.2f}")


if __name__ == "__main__":
    main()
