#!/usr/bin/env bash
# gnome-desktop.sh: a private headless GNOME Shell (Wayland, with Xwayland) for tests.
#
#   tools/gnome-desktop.sh start [--monitors two] [--extension <folder>] [--disabled] [--unsafe]
#       prints WAYLAND_DISPLAY=, DISPLAY= (Xwayland), XDG_RUNTIME_DIR=, HOME=,
#       DBUS_SESSION_BUS_ADDRESS=, DBUS_SYSTEM_BUS_ADDRESS= and STATE=<dir>
#   tools/gnome-desktop.sh restart <state-dir>   ends the shell and starts it again, as a new login
#   tools/gnome-desktop.sh stop <state-dir>      fails when the session tried to reach the network
#   tools/gnome-desktop.sh run [start options] -- <command...>
#       runs the command inside a session started so (its environment is the session's, with
#       XAUTHORITY for Xwayland) and stops the session; the command's status, or 3 when the
#       session tried to reach the network
#
# start makes a throw-away HOME and runtime folder, a private session bus (which can start dconf
# alone: none of the desktop's other services, so nothing such as GNOME's Extensions application
# is ever started) and a private system bus given as DBUS_SYSTEM_BUS_ADDRESS, so that the shell
# speaks to no service of the machine. It writes the shell's settings into dconf before the shell
# starts: animations off, no hot corner (a pointer moved into the top-left corner would open
# the overview), no screen lock, and, with --extension, that extension installed (the
# folder is copied under the session's data folder, named by the uuid of its metadata.json) and
# enabled unless --disabled. It then runs
# `gnome-shell --headless --wayland --virtual-monitor 1440x900` ("--monitors two" adds a 1920x1080
# monitor to its right), waits until the shell has finished starting (starting it again, up to
# 3 times in all, when a signal killed it before that), leaves the overview the
# shell opens at login and, with an enabled extension, waits until the extension owns its bus name.
# --unsafe starts the shell in its unsafe mode (its own Eval and callers it would refuse are let
# through), which the benchmark uses to time a plain gdbus call.
#
# The session must send nothing beyond this machine. GNOME Shell looks up the extensions website
# (update checks) when an extensions application is installed: the harness hides those
# applications for the test user, and routes the session's HTTP and HTTPS through a proxy of its
# own on 127.0.0.1 that answers nothing and records every request in <state>/network.log;
# stop fails when that file is not empty.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

die() {  # die <state> <message>
    echo "gnome-desktop.sh: $2" >&2
    [ -f "$1/shell.log" ] && tail -n 40 "$1/shell.log" >&2
    stop_processes "$1"
    rm -rf "$1"
    exit 1
}

bus_config() {  # bus_config <type> <socket> [<service folder>]
    cat <<XML
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$1</type>
  <listen>unix:path=$2</listen>
  <auth>EXTERNAL</auth>
  ${3:+<servicedir>$3</servicedir>}
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
XML
}

start_bus() {  # start_bus <state> <name> <type> [<service folder>]
    local state=$1 name=$2
    bus_config "$3" "$state/$name.socket" "${4:-}" >"$state/$name.conf"
    # The services the bus starts (dconf's writer) inherit its environment: the session's HOME
    # and XDG folders, so that they write nothing into the user's own.
    local -a environment
    mapfile -t environment < <(session_env "$state")
    env "${environment[@]}" dbus-daemon --config-file="$state/$name.conf" --nofork --nopidfile --print-address=3 \
        3>"$state/$name.address" </dev/null >"$state/$name.log" 2>&1 &
    echo $! >"$state/$name.pid"
    wait_for 100 test -s "$state/$name.address" || die "$state" "the $name bus did not start"
}

# The proxy that stands between the session and the network: it records the first line of each
# request (for HTTPS the CONNECT line, which names the host) and closes the connection.
network_trap='
import socket, sys
log, port_file = sys.argv[1], sys.argv[2]
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(16)
with open(port_file + ".part", "w") as f:
    f.write(str(server.getsockname()[1]))
import os
os.rename(port_file + ".part", port_file)
while True:
    connection, _ = server.accept()
    connection.settimeout(5)
    try:
        line = connection.recv(4096).split(b"\r\n", 1)[0].decode("latin-1")
    except OSError:
        line = "(a connection that sent nothing)"
    with open(log, "a") as f:
        f.write(line + "\n")
    connection.close()
'

session_env() {  # the environment every process of the session gets
    local state=$1
    echo "HOME=$state/home"
    echo "XDG_RUNTIME_DIR=$state/runtime"
    echo "XDG_CONFIG_HOME=$state/home/.config"
    echo "XDG_DATA_HOME=$state/home/.local/share"
    echo "XDG_CACHE_HOME=$state/home/.cache"
    echo "XDG_DATA_DIRS=$state/share:/usr/local/share:/usr/share"
    echo "DBUS_SESSION_BUS_ADDRESS=unix:path=$state/session.socket"
    echo "DBUS_SYSTEM_BUS_ADDRESS=unix:path=$state/system.socket"
    local port
    port=$(cat "$state/proxy.port")
    echo "http_proxy=http://127.0.0.1:$port"
    echo "https_proxy=http://127.0.0.1:$port"
    echo "no_proxy="
}

shell_call() {  # shell_call <state> <gdbus arguments...>
    local state=$1
    shift
    env DBUS_SESSION_BUS_ADDRESS="unix:path=$state/session.socket" gdbus call --session "$@"
}

# GNOME Shell and mutter add variables to their own environment while they start (GJS's log
# settings; DISPLAY, XAUTHORITY, WAYLAND_DISPLAY and GNOME_SETUP_DISPLAY once Xwayland's display
# is chosen; GDK_GL and NO_AT_BRIDGE while mutter opens it), when other threads of theirs
# (fontconfig's loader, dconf's worker, llvmpipe's) read the environment already. A variable
# added can move the environment's array while another thread reads it, and the shell then dies
# of a segmentation fault before it has started. Given from the start, each is only replaced in
# place: GJS's with the values the shell gives them, the others empty until mutter sets them
# (an empty DISPLAY or WAYLAND_DISPLAY names no display).
shell_variables=(GJS_DEBUG_OUTPUT=stderr "GJS_DEBUG_TOPICS=JS ERROR;JS LOG" DISPLAY= XAUTHORITY=
    WAYLAND_DISPLAY= GNOME_SETUP_DISPLAY= GDK_GL= NO_AT_BRIDGE=)

launch_shell() {  # launch_shell <state>: starts gnome-shell in the background
    local state=$1
    local -a monitors=(--virtual-monitor 1440x900)
    [ "$(cat "$state/monitors")" = two ] && monitors+=(--virtual-monitor 1920x1080)
    local -a unsafe=()
    [ -e "$state/unsafe" ] && unsafe=(--unsafe-mode)
    # A new login: the runtime folder starts empty (the shell keeps a marker there for its first
    # minute that would make the next start disable every extension).
    rm -rf "$state/runtime"
    mkdir -m 700 "$state/runtime"
    local -a environment
    mapfile -t environment < <(session_env "$state")
    # In a process group of its own, which end_shell ends with it.
    setsid env -u SESSION_MANAGER "${environment[@]}" "${shell_variables[@]}" \
        XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome \
        gnome-shell --headless --wayland "${unsafe[@]}" "${monitors[@]}" \
        </dev/null >"$state/shell.log" 2>&1 &
    echo $! >"$state/shell.pid"
}

shell_started() { grep -q 'GNOME Shell started' "$1/shell.log"; }

# GNOME Shell 43 starts ibus-daemon (twice while it starts) with GLib.spawn_async and a
# JavaScript function run in the forked child before it runs the program. A lock that another
# thread held at the fork stays taken in the child, which then waits forever, and so does the
# shell, on the child's report. Such a child (still the shell's image, 5 s after the fork; a
# child that runs its program takes milliseconds) is ended: the shell then takes the spawn as
# done and goes on starting. Each is reported on stderr and kept in
# <state>/stuck-children-ended.log.
end_stuck_children() {  # end_stuck_children <state>
    local child seconds name
    ps --ppid "$(cat "$1/shell.pid")" -o pid=,etimes=,comm= | while read -r child seconds name; do
        [ "$name" = gnome-shell ] && [ "$seconds" -ge 5 ] || continue
        kill -9 "$child" 2>/dev/null &&
            echo "gnome-desktop.sh: ended process $child, which gnome-shell had forked" \
                "$seconds s before and which had not run its program" >>"$1/stuck-children.log"
    done
}

shell_started_or_gone() {
    end_stuck_children "$1"
    shell_started "$1" || ! alive "$(cat "$1/shell.pid")"
}

start_shell() {  # start_shell <state>
    local state=$1
    # The shell has started once it says so; Xwayland's display is named in its log before that.
    # A shell killed by a signal before that (mutter 43 can still crash at its start, rarely) is
    # started again, up to 3 times in all; its log is kept as shell-crash-<attempt>.log.
    local attempt status
    for attempt in 1 2 3; do
        launch_shell "$state"
        wait_for 600 shell_started_or_gone "$state" || die "$state" "gnome-shell did not start"
        if [ -s "$state/stuck-children.log" ]; then
            tee -a "$state/stuck-children-ended.log" <"$state/stuck-children.log" >&2
            rm "$state/stuck-children.log"
        fi
        shell_started "$state" && break
        status=0
        wait "$(cat "$state/shell.pid")" || status=$?
        end_shell "$state"
        [ "$status" -gt 128 ] ||
            die "$state" "gnome-shell ended with status $status before it had started"
        cp "$state/shell.log" "$state/shell-crash-$attempt.log"
        [ "$attempt" -lt 3 ] ||
            die "$state" "gnome-shell was killed by SIG$(kill -l "$status") at its start 3 times"
        {
            echo "gnome-desktop.sh: gnome-shell was killed by SIG$(kill -l "$status") before it" \
                "had started (attempt $attempt of 3); starting it again. The end of its log:"
            tail -n 15 "$state/shell.log"
        } >&2
    done
    sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$state/shell.log" | head -n 1 \
        >"$state/display"
    [ -s "$state/display" ] || die "$state" "gnome-shell started no Xwayland"
    # At login the shell shows its overview, where no window has the focus and shortcuts of
    # normal mode do not fire; leave it.
    leave_overview() {
        shell_call "$state" -d org.gnome.Shell -o /org/gnome/Shell \
            -m org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' &&
            shell_call "$state" -d org.gnome.Shell -o /org/gnome/Shell \
                -m org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive |
            grep -q false
    }
    wait_for 300 leave_overview || die "$state" "the overview did not close"
    if [ -s "$state/extension.name" ] && [ ! -e "$state/disabled" ]; then
        wait_for 300 sh -c 'DBUS_SESSION_BUS_ADDRESS=$1 gdbus call --session -d org.freedesktop.DBus \
            -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner "$2" | grep -q true' \
            sh "unix:path=$state/session.socket" "$(cat "$state/extension.name")" ||
            die "$state" "the extension did not take its bus name"
    fi
}

start() {
    local monitors=one extension="" disabled=no unsafe=no
    while [ $# -gt 0 ]; do
        case "$1" in
            --monitors) monitors=$2; shift 2 ;;
            --extension) extension=$2; shift 2 ;;
            --disabled) disabled=yes; shift ;;
            --unsafe) unsafe=yes; shift ;;
            *) echo "gnome-desktop.sh: unknown option $1" >&2; exit 2 ;;
        esac
    done
    command -v gnome-shell >/dev/null || { echo "gnome-desktop.sh: gnome-shell is not installed" >&2; exit 1; }

    local state
    state=$(mktemp -d "${TMPDIR:-/tmp}/orvane-gnome.XXXXXX")
    echo "$monitors" >"$state/monitors"
    [ "$unsafe" = yes ] && touch "$state/unsafe"
    [ "$disabled" = yes ] && touch "$state/disabled"
    mkdir -p "$state/home/.config" "$state/home/.local/share/applications" "$state/share" \
        "$state/services" "$state/dconf"

    python3 -c "$network_trap" "$state/network.log" "$state/proxy.port" </dev/null \
        >"$state/proxy.log" 2>&1 &
    echo $! >"$state/proxy.pid"
    wait_for 100 test -s "$state/proxy.port" || die "$state" "the network trap did not start"
    local port
    port=$(cat "$state/proxy.port")

    # The session bus starts dconf's writer on demand, and nothing else.
    cp /usr/share/dbus-1/services/ca.desrt.dconf.service "$state/services/"
    start_bus "$state" session session "$state/services"
    start_bus "$state" system system

    # Extensions applications make the shell check the extensions website for updates.
    for app in org.gnome.Extensions com.mattjakeman.ExtensionManager; do
        printf '[Desktop Entry]\nType=Application\nName=%s\nHidden=true\n' "$app" \
            >"$state/home/.local/share/applications/$app.desktop"
    done

    local uuid=""
    if [ -n "$extension" ]; then
        uuid=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["uuid"])' \
            "$extension/metadata.json")
        python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["dbus-name"])' \
            "$extension/metadata.json" >"$state/extension.name"
        mkdir -p "$state/share/gnome-shell/extensions"
        cp -r "$extension" "$state/share/gnome-shell/extensions/$uuid"
    fi
    local enabled="@as []"
    [ -n "$uuid" ] && [ "$disabled" = no ] && enabled="['$uuid']"
    cat >"$state/dconf/settings" <<SETTINGS
[org/gnome/shell]
enabled-extensions=$enabled
disable-user-extensions=false
welcome-dialog-last-shown-version='999'

[org/gnome/desktop/interface]
enable-animations=false
enable-hot-corners=false

[org/gnome/desktop/session]
idle-delay=uint32 0

[org/gnome/desktop/screensaver]
lock-enabled=false

[org/gnome/desktop/notifications]
show-banners=false

[system/proxy]
mode='manual'

[system/proxy/http]
host='127.0.0.1'
port=$port

[system/proxy/https]
host='127.0.0.1'
port=$port
SETTINGS
    mkdir -p "$state/home/.config/dconf"
    dconf compile "$state/home/.config/dconf/user" "$state/dconf" ||
        die "$state" "dconf compile failed"

    start_shell "$state"
    report "$state"
}

report() {
    local state=$1
    echo "WAYLAND_DISPLAY=wayland-0"
    echo "DISPLAY=$(cat "$state/display")"
    # mutter gives Xwayland an authority file of its own in the runtime folder.
    local authority
    authority=$(find "$state/runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
    [ -n "$authority" ] && echo "XAUTHORITY=$authority"
    session_env "$state" | grep -E '^(HOME|XDG_RUNTIME_DIR|XDG_CONFIG_HOME|XDG_DATA_HOME|XDG_CACHE_HOME|XDG_DATA_DIRS|DBUS_SESSION_BUS_ADDRESS|DBUS_SYSTEM_BUS_ADDRESS|http_proxy|https_proxy)='
    echo "STATE=$state"
}



end_shell() {  # end_shell <state>: the shell, then what is left of its process group
    # (Xwayland ends with the shell; a child hung before it ran its program would stay forever).
    local state=$1 group
    [ -f "$state/shell.pid" ] || return 0
    group=$(cat "$state/shell.pid")
    end_processes "$state/shell.pid"
    kill -9 -- "-$group" 2>/dev/null || true
}

stop_processes() {
    local state=$1
    # The shell first, while the buses it speaks on are still there.
    end_shell "$state"
    end_processes "$state/proxy.pid" "$state/session.pid" "$state/system.pid"
}

restart() {
    local state=${1:?usage: gnome-desktop.sh restart <state-dir>}
    end_shell "$state"
    start_shell "$state"
    report "$state"
}

stop() {
    local state=${1:?usage: gnome-desktop.sh stop <state-dir>}
    stop_processes "$state"
    local status=0
    if [ -s "$state/network.log" ]; then
        echo "gnome-desktop.sh: the session tried to reach the network:" >&2
        cat "$state/network.log" >&2
        status=3
    fi
    rm -rf "$state"
    return $status
}

run() {
    local -a options=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
    [ $# -gt 0 ] || { echo "gnome-desktop.sh: run needs -- <command>" >&2; exit 2; }
    shift
    local output
    output=$(start "${options[@]}") || exit 1
    local -a environment
    mapfile -t environment <<<"$output"
    local state
    state=$(printf '%s\n' "$output" | sed -n 's/^STATE=//p')
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY "${environment[@]}" "$@" || status=$?
    stop "$state" || { local stopped=$?; [ $status -ne 0 ] || status=$stopped; }
    return $status
}

case "${1:-}" in
    start) shift; start "$@" ;;
    run) shift; run "$@" ;;
    restart) shift; restart "$@" ;;
    stop) shift; stop "$@" ;;
    *) echo "usage: gnome-desktop.sh start [--monitors two] [--extension <folder>] [--disabled] [--unsafe] | restart <state-dir> | stop <state-dir>" >&2; exit 2 ;;
esac
