#!/usr/bin/env bash
# desktop.sh: a private X11 desktop (Xvfb and openbox) for tests and the headless demo.
#
#   tools/desktop.sh start [--monitors two] [--size WxH] [--panel] [--tray] [--wm NAME]
#       prints DISPLAY=:N, STATE=<dir> and, for a window manager that needs one,
#       DBUS_SESSION_BUS_ADDRESS=<address>
#   tools/desktop.sh stop <state-dir>
#
# start picks a free display number, starts Xvfb with -noreset (so the server keeps its
# RandR monitors when the last client goes away) and a window manager, and waits until it
# has claimed the screen. The window manager is openbox with its key and mouse bindings
# removed unless --wm names another (tools/window-managers.sh lists them). "--monitors two" lays out two monitors side by side
# (1440x900 at the origin and 1920x1080 to its right); "--size" gives the one monitor another size
# than 1440x900 (a small 1024x768 screen, a 1920x1080 one for a scaled interface); "--panel" starts tint2, a dock with
# its own strut on each monitor; "--tray" gives that panel a system tray at its right end (only
# one tint2 may hold the tray, so it then stands on the first monitor alone). Everything started is recorded in the state directory, and
# stop ends it all. A desktop left behind by a killed test ends when its Xvfb is killed.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

# Exits 0 once a client owns the system tray selection of screen 0 (libX11 through ctypes).
tray_owned='
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
display = x.XOpenDisplay(None)
sys.exit(0 if display and x.XGetSelectionOwner(display, x.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0)) else 1)
'

# shellcheck source=window-managers.sh
source "$(dirname "${BASH_SOURCE[0]}")/window-managers.sh"

start_stripped_openbox() {  # start_stripped_openbox <state-dir>
    local state=$1
    cat >"$state/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
XML
    # openbox runs its --startup command once it has taken over the windows already there; a
    # window mapped before then may never be managed.
    openbox --config-file "$state/rc.xml" --startup "touch $state/openbox.ready" \
        </dev/null >"$state/openbox.log" 2>&1 &
    echo $! >"$state/openbox.pid"
    # openbox is ready once it has set _NET_SUPPORTING_WM_CHECK on the root window and run that.
    wait_for 100 sh -c 'test -e "$0/openbox.ready" &&
        xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' "$state" ||
        { echo "desktop.sh: openbox did not start" >&2; cat "$state/openbox.log" >&2; stop "$state"; exit 1; }
}

start() {
    local monitors=one panel=no tray=no wm=openbox size=
    while [ $# -gt 0 ]; do
        case "$1" in
            --monitors) monitors=$2; shift 2 ;;
            --panel) panel=yes; shift ;;
            --tray) panel=yes; tray=yes; shift ;;
            --wm) wm=$2; shift 2 ;;
            --size) size=$2; shift 2 ;;
            *) echo "desktop.sh: unknown option $1" >&2; exit 2 ;;
        esac
    done
    local width=1440 height=900
    [ "$monitors" = two ] && width=3360 && height=1080
    if [ -n "$size" ]; then
        [[ "$size" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "desktop.sh: --size wants WxH, not $size" >&2; exit 2; }
        width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
    fi

    local state
    state=$(mktemp -d "${TMPDIR:-/tmp}/orvane-desktop.XXXXXX")
    # -displayfd lets the server choose a free display number and tell us which.
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${width}x${height}x24" \
        3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    wait_for 100 test -s "$state/display" || { echo "desktop.sh: Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; stop "$state"; exit 1; }
    local display=":$(tr -d '\n' <"$state/display")"
    export DISPLAY=$display
    wait_for 100 xdpyinfo

    if [ "$monitors" = two ]; then
        xrandr --setmonitor A 1440/380x900/230+0+0 screen >&2
        xrandr --setmonitor B 1920/500x1080/280+1440+0 none >&2
    fi

    if [ "$wm" = openbox ]; then
        start_stripped_openbox "$state"
    else
        start_window_manager "$wm" "$state" ||
            { echo "desktop.sh: $wm did not start" >&2; stop "$state"; exit 1; }
    fi

    if [ "$panel" = yes ]; then
        cat >"$state/tint2rc" <<'RC'
panel_items = T
panel_monitor = all
panel_position = bottom center horizontal
panel_size = 100% 30
strut_policy = follow_size
panel_layer = top
systray_padding = 0 0 0
RC
        if [ "$tray" = yes ]; then
            sed -i -e 's/^panel_items = T$/panel_items = TS/' -e 's/^panel_monitor = all$/panel_monitor = 1/' \
                "$state/tint2rc"
            printf 'systray_icon_size = 22\nsystray_sort = ascending\n' >>"$state/tint2rc"
        fi
        tint2 -c "$state/tint2rc" </dev/null >"$state/tint2.log" 2>&1 &
        echo $! >"$state/tint2.pid"
        # tint2 is up once openbox has shrunk the work area by its strut.
        wait_for 100 sh -c '! xprop -root _NET_WORKAREA | grep -q "= 0, 0, '"$width"', '"$height"'$"' ||
            { echo "desktop.sh: tint2 did not reserve its strut" >&2; cat "$state/tint2.log" >&2; stop "$state"; exit 1; }
        # With a tray it is ready once it owns the tray selection (a window manager without a
        # work area, such as i3, says nothing about the strut).
        if [ "$tray" = yes ]; then
            wait_for 100 python3 -c "$tray_owned" ||
                { echo "desktop.sh: tint2 did not take the tray" >&2; cat "$state/tint2.log" >&2; stop "$state"; exit 1; }
        fi
    fi

    echo "DISPLAY=$display"
    echo "STATE=$state"
    if [ -s "$state/dbus.address" ]; then
        echo "DBUS_SESSION_BUS_ADDRESS=$(cat "$state/dbus.address")"
    fi
}

stop() {
    local state=${1:?usage: desktop.sh stop <state-dir>}
    end_processes "$state"/{tint2,wm,openbox,dbus,xvfb}.pid
    rm -rf "$state"
}

case "${1:-}" in
    start) shift; start "$@" ;;
    stop) shift; stop "$@" ;;
    *) echo "usage: desktop.sh start [--monitors two] [--size WxH] [--panel] [--tray] | stop <state-dir>" >&2; exit 2 ;;
esac
