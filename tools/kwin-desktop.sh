#!/usr/bin/env bash
# kwin-desktop.sh: a private headless KDE Plasma desktop (KWin 5.27 on Wayland, with Xwayland) for
# tests and the benchmark.
#
#   tools/kwin-desktop.sh start
#       prints WAYLAND_DISPLAY=…, DISPLAY=… (Xwayland), DBUS_SESSION_BUS_ADDRESS=…,
#       XDG_RUNTIME_DIR=…, HOME=…, KWIN_LOG=… and STATE=<dir>
#   tools/kwin-desktop.sh probe <state-dir> <javascript>
#       runs a KWin script in that KWin and prints what it passes to print(), one call a line
#   tools/kwin-desktop.sh stop <state-dir>
#
# start makes a throw-away HOME and runtime folder, a private session bus, and KWin on them with
# two outputs side by side: 1440x900 at the origin and 1920x1080 to its right. KWin's virtual
# back end gives every output the same size, so KWin runs windowed on a private Xvfb that nothing
# else uses, and the second output's window is resized, which KWin follows. Input does not come
# from that Xvfb: tests send keys through KWin's fake-input protocol, which
# KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 opens to every client of this KWin only. A layer-shell panel
# (gtk-layer-demo) with an exclusive zone stands on the bottom edge of one output, so that its
# usable area is smaller than the output; start waits until KWin counts it.
#
# Where kwin_wayland carries a file capability that the sandbox refuses to grant ("Operation not
# permitted" at exec), a copy without it runs instead; elsewhere the installed program runs.
# Everything started is recorded in the state directory, and stop ends it all.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

fail() {  # fail <state-dir> <message>
    echo "kwin-desktop.sh: $2" >&2
    [ -f "$1/kwin.log" ] && tail -n 30 "$1/kwin.log" >&2
    stop "$1"
    exit 1
}

# The kwin_wayland this machine can run: the installed one, or a copy without its capability.
runnable_kwin() {  # runnable_kwin <state-dir>
    local kwin
    kwin=$(command -v kwin_wayland) || { echo "kwin-desktop.sh: kwin_wayland is not installed" >&2; return 1; }
    local out
    if out=$("$kwin" --version 2>&1); then
        echo "$kwin"
        return 0
    fi
    if [[ "$out" == *"Operation not permitted"* ]]; then
        # cp keeps neither the capability (an extended attribute) nor anything else of the file's.
        cp "$kwin" "$1/kwin_wayland"
        chmod 755 "$1/kwin_wayland"
        echo "$1/kwin_wayland"
        return 0
    fi
    echo "kwin-desktop.sh: $kwin does not run: $out" >&2
    return 1
}

# Runs the script text $2 in the KWin of state $1 and prints its print() lines.
probe() {
    local state=$1 source=$2
    # shellcheck disable=SC1091
    source "$state/env"
    local nonce script
    nonce="probe$$x$RANDOM$RANDOM"
    script="$state/$nonce.js"
    # Every line the script prints is marked, so that it is told apart from KWin's own output.
    printf 'function report() { print("%s " + Array.prototype.slice.call(arguments).join(" ")); }\n%s\nprint("%s end");\n' \
        "$nonce" "$source" "$nonce" >"$script"
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.loadScript \
        "$script" "$nonce" >/dev/null
    # start() runs the scripts loaded and not running yet. (A script's own object, "/<id>", is
    # no way to it: KWin reuses the number of a script unloaded, whose object may linger.)
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.start >/dev/null
    wait_for 200 grep -q "$nonce end" "$state/kwin.log" || { echo "kwin-desktop.sh: the probe did not run" >&2; return 1; }
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.unloadScript "$nonce" >/dev/null
    rm -f "$script"
    grep -a "^js: $nonce " "$state/kwin.log" | grep -v "$nonce end$" | sed "s/^js: $nonce //"
}

probe_matches() {  # probe_matches <state-dir> <extended regex> <javascript>
    probe "$1" "$3" | grep -Eq "$2"
}

start() {
    [ $# -eq 0 ] || { echo "kwin-desktop.sh: start takes no options" >&2; exit 2; }
    local state
    state=$(mktemp -d "${TMPDIR:-/tmp}/orvane-kwin.XXXXXX")
    mkdir -m 700 "$state/home" "$state/runtime"
    mkdir -p "$state/home/.config"
    # No screen lock, no idle dimming, new windows take the focus.
    printf '[Daemon]\nAutolock=false\nLockOnResume=false\nTimeout=0\n' >"$state/home/.config/kscreenlockerrc"
    printf '[Windows]\nFocusStealingPreventionLevel=0\n' >"$state/home/.config/kwinrc"

    local kwin
    kwin=$(runnable_kwin "$state") || { rm -rf "$state"; exit 1; }

    # The host for KWin's outputs: a bare X server, one screen wide enough for both windows.
    Xvfb -displayfd 3 -nolisten tcp -screen 0 3400x1100x24 3>"$state/host.display" \
        </dev/null >"$state/host.log" 2>&1 &
    echo $! >"$state/host.pid"
    wait_for 100 test -s "$state/host.display" || fail "$state" "the host X server did not start"
    local host=":$(tr -d '\n' <"$state/host.display")"

    export HOME="$state/home" XDG_RUNTIME_DIR="$state/runtime" XDG_CONFIG_HOME="$state/home/.config"
    # GTK's accessibility bridge would start a bus of its own for each client.
    export NO_AT_BRIDGE=1
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$state/dbus.address" \
        </dev/null >"$state/dbus.log" 2>&1 &
    echo $! >"$state/dbus.pid"
    wait_for 100 test -s "$state/dbus.address" || fail "$state" "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$state/dbus.address")

    local socket="wayland-orvane-${state##*.}"
    # KWin starts this once Xwayland is up; it records the X display KWin gave its clients.
    # It lives as long as KWin, its parent, and no longer.
    printf '#!/bin/sh\nprintf "%%s\\n" "$DISPLAY" >"%s/xwayland.display"\nexec tail --pid="$PPID" -f /dev/null\n' \
        "$state" >"$state/session-ready.sh"
    chmod +x "$state/session-ready.sh"
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_COMPOSE=Q DISPLAY="$host" \
        "$kwin" --x11-display "$host" --output-count 2 --width 1440 --height 900 \
        --socket "$socket" --xwayland "$state/session-ready.sh" \
        </dev/null >"$state/kwin.log" 2>&1 &
    echo $! >"$state/kwin.pid"
    wait_for 300 test -s "$state/xwayland.display" || fail "$state" "KWin did not start"
    wait_for 100 gdbus introspect --session -d org.kde.KWin -o /Scripting ||
        fail "$state" "KWin did not take its bus name"

    cat >"$state/env" <<ENV
export HOME='$HOME' XDG_RUNTIME_DIR='$XDG_RUNTIME_DIR' XDG_CONFIG_HOME='$XDG_CONFIG_HOME'
export DBUS_SESSION_BUS_ADDRESS='$DBUS_SESSION_BUS_ADDRESS' WAYLAND_DISPLAY='$socket'
export DISPLAY='$(cat "$state/xwayland.display")' NO_AT_BRIDGE=1
ENV

    # KWin's windows on the host, one per output, the first output's listed last.
    local second
    second=$(DISPLAY=$host xwininfo -root -children | awk '/KDE Wayland Compositor/ {print $1}' | head -n 1)
    [ -n "$second" ] || fail "$state" "KWin's output windows are missing"
    DISPLAY=$host xdotool windowsize "$second" 1920 1080
    wait_for 100 probe_matches "$state" '^1920$' "report(workspace.clientArea(KWin.ScreenArea, 1, 1).width)" ||
        fail "$state" "KWin did not resize its second output"

    # KWin works out usable areas lazily, and on a resized output not always right at once: the
    # resized output may keep its old area until something else changes the areas, and a panel
    # that maps while KWin still lays the output out may be left out. Ready when every usable
    # area is exact: its output's, less the panel's height on the panel's output. A panel left
    # out is started again.
    local check='var panel = null, clients = workspace.clientList();
for (var j = 0; j < clients.length; ++j) if (String(clients[j].resourceClass) === "gtk-layer-demo") panel = clients[j].frameGeometry;
var s = panel ? "ok" : "nopanel";
for (var i = 0; i < workspace.numScreens; ++i) {
  var o = workspace.clientArea(KWin.ScreenArea, i, 1), a = workspace.clientArea(KWin.MaximizeArea, i, 1);
  var onIt = panel && panel.x >= o.x && panel.x < o.x + o.width;
  var h = o.height - (onIt ? panel.height : 0);
  if (a.x !== o.x || a.y !== o.y || a.width !== o.width || a.height !== h) s = "wait";
}
report(s);'
    local tries
    for tries in 1 2 3; do
        (
            # shellcheck disable=SC1091
            source "$state/env"
            GDK_BACKEND=wayland exec gtk-layer-demo --anchor lrb --exclusive \
                </dev/null >"$state/panel.log" 2>&1
        ) &
        echo $! >"$state/panel.pid"
        wait_for 50 probe_matches "$state" '^ok$' "$check" && break
        kill "$(cat "$state/panel.pid")" 2>/dev/null || true
        wait_for 50 sh -c '! kill -0 "$0"' "$(cat "$state/panel.pid")"
    done
    wait_for 200 probe_matches "$state" '^ok$' "$check" ||
        fail "$state" "KWin's usable areas did not settle ($(probe "$state" "$check"))"

    # shellcheck disable=SC1091
    source "$state/env"
    echo "WAYLAND_DISPLAY=$WAYLAND_DISPLAY"
    echo "DISPLAY=$DISPLAY"
    echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
    echo "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"
    echo "HOME=$HOME"
    echo "KWIN_LOG=$state/kwin.log"
    echo "STATE=$state"
}

stop() {
    local state=${1:?usage: kwin-desktop.sh stop <state-dir>}
    end_processes "$state"/{panel,kwin,dbus,host}.pid
    rm -rf "$state"
}

case "${1:-}" in
    start) shift; start "$@" ;;
    probe) shift; probe "$@" ;;
    stop) shift; stop "$@" ;;
    *) echo "usage: kwin-desktop.sh start | probe <state-dir> <javascript> | stop <state-dir>" >&2; exit 2 ;;
esac
