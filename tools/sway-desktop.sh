#!/usr/bin/env bash
# sway-desktop.sh: a private headless sway desktop (Wayland, with XWayland) for tests.
#
#   tools/sway-desktop.sh start [--config FILE]
#       prints SWAYSOCK=<socket>, WAYLAND_DISPLAY=<socket path>, DISPLAY=:N (sway's XWayland),
#       DBUS_SESSION_BUS_ADDRESS=<address> (the bus swaybar's tray listens on), STATE=<dir>
#   tools/sway-desktop.sh run <state-dir> COMMAND...
#       runs COMMAND as the desktop's user, with the desktop's environment
#   tools/sway-desktop.sh stop <state-dir>
#
# sway refuses to run as root, so when started by root (as CI runs) it runs as the unprivileged
# user orvane-sway-test, created here on first use; its home and runtime directory live in the
# state directory. The desktop has two headless outputs side by side, HEADLESS-1 of 1440x900 at
# the origin and HEADLESS-2 of 1920x1080 to its right, a swaybar at the top of each (which hosts
# the tray) and XWayland started at once. The configuration is sway's own default
# (/etc/sway/config, with its key bindings) followed by --config FILE when given; every window
# opens floating unless that file says otherwise. Root's processes (the tests, Orvane) reach
# sway through the printed sockets. start returns once both outputs have their modes, the bar
# has taken its room on each, XWayland answers and the bus is up; stop ends it all, and so does
# the end of the process that ran start.
set -euo pipefail

user=orvane-sway-test

source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

fail() {  # fail <state-dir> <message> [log...]
    local state=$1 message=$2
    shift 2
    echo "sway-desktop.sh: $message" >&2
    for log in "$@"; do [ -f "$log" ] && cat "$log" >&2; done
    stop "$state"
    exit 1
}

# Runs a command as the desktop's user (or as the caller when that is not root), with only the
# environment the desktop gives it, in place of the calling shell: called in the background, its
# $! is the command's own process.
as_user() {  # as_user <state-dir> <command...>
    local state=$1
    shift
    local -a environment=(
        HOME="$state/home" XDG_RUNTIME_DIR="$state/runtime" PATH=/usr/local/bin:/usr/bin:/bin
        SHELL=/bin/sh LANG=C.UTF-8 XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
        WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1)
    [ -s "$state/env" ] && while IFS= read -r line; do environment+=("$line"); done <"$state/env"
    if [ "$(id -u)" -eq 0 ]; then
        exec setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups \
            env -i "${environment[@]}" "$@"
    else
        exec env -i "${environment[@]}" "$@"
    fi
}

# Asks the desktop's sway over its socket, as root or as the user.
ask() {  # ask <state-dir> <swaymsg arguments...>
    local state=$1
    shift
    SWAYSOCK=$(cat "$state/swaysock") swaymsg "$@"
}

# Whether both outputs have their modes and positions and each one's visible workspace leaves
# room for the bar.
outputs_ready() {  # outputs_ready <state-dir>
    ask "$1" -r -t get_workspaces | python3 -c '
import json, sys
outputs = {"HEADLESS-1": (0, 0, 1440, 900), "HEADLESS-2": (1440, 0, 1920, 1080)}
seen = {}
for workspace in json.load(sys.stdin):
    if workspace["visible"]:
        seen[workspace["output"]] = workspace["rect"]
for name, (x, y, width, height) in outputs.items():
    rect = seen.get(name)
    if not rect or rect["x"] != x or rect["width"] != width or not 0 < rect["height"] < height:
        sys.exit(1)
'
}

let_root_in() {  # let_root_in <state-dir> <display>
    (as_user "$1" env DISPLAY="$2" xhost +si:localuser:root)
}

start() {
    local extra=
    while [ $# -gt 0 ]; do
        case "$1" in
            --config) extra=$2; shift 2 ;;
            *) echo "sway-desktop.sh: unknown option $1" >&2; exit 2 ;;
        esac
    done

    if [ "$(id -u)" -eq 0 ] && ! id -u "$user" >/dev/null 2>&1; then
        # Tests that start at the same moment make the user once.
        flock /tmp/orvane-sway-test-user.lock sh -c "id -u $user >/dev/null 2>&1 ||
            useradd --system --user-group --no-create-home --home-dir /nonexistent \
                --shell /usr/sbin/nologin $user"
    fi

    local state
    state=$(mktemp -d "${TMPDIR:-/tmp}/orvane-sway.XXXXXX")
    chmod 755 "$state"
    mkdir -m 700 "$state/runtime" "$state/home"
    mkdir -m 755 "$state/out"
    [ "$(id -u)" -eq 0 ] && chown "$user:$user" "$state/runtime" "$state/home" "$state/out"

    # The bus swaybar's tray host listens on. Root may use it too: the tests' Orvane runs as
    # root and puts its tray icon there.
    cat >"$state/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <listen>unix:path=$state/runtime/bus</listen>
  <policy context="default"><allow user="*"/></policy>
</busconfig>
CONF
    as_user "$state" dbus-daemon --config-file="$state/bus.conf" --nofork --nopidfile \
        --address="unix:path=$state/runtime/bus" </dev/null >"$state/dbus.log" 2>&1 &
    echo $! >"$state/dbus.pid"
    wait_for 100 test -S "$state/runtime/bus" || fail "$state" "the session bus did not start" "$state/dbus.log"
    echo "DBUS_SESSION_BUS_ADDRESS=unix:path=$state/runtime/bus" >"$state/env"

    {
        sed '/^output \* bg /d' /etc/sway/config
        cat <<CONFIG

# The private desktop: two outputs side by side, XWayland at once, windows floating.
output HEADLESS-1 mode 1440x900 position 0 0 bg #203040 solid_color
output HEADLESS-2 mode 1920x1080 position 1440 0 bg #203040 solid_color
xwayland force
for_window [title=".*"] floating enable
exec env > $state/out/session.env
CONFIG
        [ -n "$extra" ] && cat "$extra"
    } >"$state/sway.config"
    # The default configuration's bar block prints the date every second; the test desktop's bar
    # shows the workspaces and the tray alone.
    sed -i '/^    status_command /d' "$state/sway.config"

    as_user "$state" sway -c "$state/sway.config" </dev/null >"$state/sway.log" 2>&1 &
    echo $! >"$state/sway.pid"
    local pid
    pid=$(cat "$state/sway.pid")
    wait_for 150 test -S "$state/runtime/sway-ipc.$(id -u "$user" 2>/dev/null || id -u).$pid.sock" ||
        fail "$state" "sway did not start" "$state/sway.log"
    ls "$state/runtime/sway-ipc."*".$pid.sock" >"$state/swaysock"
    wait_for 150 outputs_ready "$state" || fail "$state" "the outputs or the bar did not come up" "$state/sway.log"
    wait_for 150 test -s "$state/out/session.env" || fail "$state" "sway ran nothing" "$state/sway.log"
    local wayland display
    wayland=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$state/out/session.env")
    display=$(sed -n 's/^DISPLAY=//p' "$state/out/session.env")
    [ -n "$display" ] || fail "$state" "sway started no XWayland" "$state/sway.log"
    printf 'WAYLAND_DISPLAY=%s\nDISPLAY=%s\nSWAYSOCK=%s\n' "$wayland" "$display" "$(cat "$state/swaysock")" >>"$state/env"
    # XWayland lets in only its own user; root's clients are let in too.
    wait_for 150 let_root_in "$state" "$display" ||
        fail "$state" "XWayland does not answer" "$state/sway.log"

    # A desktop whose starter dies without stopping it (a test that crashed) ends with it.
    local owner=$PPID
    (
        trap '' HUP
        while kill -0 "$owner" 2>/dev/null; do sleep 1; done
        [ -d "$state" ] && stop "$state"
    ) </dev/null >/dev/null 2>&1 &
    echo $! >"$state/watch.pid"

    echo "SWAYSOCK=$(cat "$state/swaysock")"
    echo "WAYLAND_DISPLAY=$state/runtime/$wayland"
    echo "DISPLAY=$display"
    echo "DBUS_SESSION_BUS_ADDRESS=unix:path=$state/runtime/bus"
    echo "STATE=$state"
}

stop() {
    local state=${1:?usage: sway-desktop.sh stop <state-dir>}
    # The watch of the starter, unless this is that watch stopping the desktop.
    if [ -f "$state/watch.pid" ] && [ "$(cat "$state/watch.pid")" != "${BASHPID:-}" ]; then
        kill "$(cat "$state/watch.pid")" 2>/dev/null || true
    fi
    end_processes "$state"/{sway,dbus}.pid
    rm -rf "$state"
}

case "${1:-}" in
    start) shift; start "$@" ;;
    run) shift; state=${1:?usage: sway-desktop.sh run <state-dir> COMMAND...}; shift; as_user "$state" "$@" ;;
    stop) shift; stop "$@" ;;
    *) echo "usage: sway-desktop.sh start [--config FILE] | run <state-dir> COMMAND... | stop <state-dir>" >&2; exit 2 ;;
esac
