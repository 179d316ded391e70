# window-managers.sh: starting the window managers users run on the private desktop that
# tools/desktop.sh has started. Sourced by desktop.sh, which gives it wait_for and $DISPLAY:
#
#   start_window_manager <name> <state-dir>
#
# Names: openbox-default (openbox with the key bindings it ships with), xfwm4, kwin_x11,
# mutter, fluxbox, i3. Each keeps its own default key bindings, except i3, whose shipped
# configuration asks questions on first start: it runs with a configuration of ours that makes
# every window but xterm float and binds no keys. xfwm4, kwin_x11 and mutter need a session bus:
# one is started for them and its address written to <state>/dbus.address. The window manager's
# process id goes to <state>/wm.pid, the bus's to <state>/dbus.pid, its output to
# <state>/wm.log. Returns once the window manager manages the screen; fails when it does not.

session_bus() {  # session_bus <state-dir>
    local state=$1
    # The bus prints its address on descriptor 3 once it listens.
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$state/dbus.address" \
        </dev/null >"$state/dbus.log" 2>&1 &
    echo $! >"$state/dbus.pid"
    wait_for 100 test -s "$state/dbus.address"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$state/dbus.address")
    printf '%s\n' "$DBUS_SESSION_BUS_ADDRESS" >"$state/dbus.address"
    export DBUS_SESSION_BUS_ADDRESS
}

# A window manager is ready once it has set _NET_SUPPORTING_WM_CHECK on the root window and the
# window it names carries its _NET_WM_NAME.
window_manager_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK | grep -o '0x[0-9a-f]*') || return 1
    xprop -id "$check" _NET_WM_NAME | grep -q '='
}

start_window_manager() {  # start_window_manager <name> <state-dir>
    local name=$1 state=$2 command
    case "$name" in
        openbox-default)
            command=(openbox --config-file /etc/xdg/openbox/rc.xml) ;;
        xfwm4)
            session_bus "$state"
            command=(xfwm4 --compositor=off --replace) ;;
        kwin_x11)
            session_bus "$state"
            command=(kwin_x11 --replace) ;;
        mutter)
            session_bus "$state"
            command=(mutter --x11 --replace) ;;
        fluxbox)
            # fluxbox writes its default configuration into ~/.fluxbox on the first start.
            command=(fluxbox) ;;
        i3)
            cat >"$state/i3.config" <<'CONFIG'
# i3 config file (v4)
font pango:DejaVu Sans 9
for_window [class=".*"] floating enable
for_window [class="XTerm"] floating disable
focus_on_window_activation focus
CONFIG
            command=(i3 -c "$state/i3.config") ;;
        *)
            echo "window-managers.sh: unknown window manager $name" >&2
            return 2 ;;
    esac

    # kwin_x11 runs on Qt's xcb platform whatever the caller's platform is.
    QT_QPA_PLATFORM=xcb "${command[@]}" </dev/null >"$state/wm.log" 2>&1 &
    echo $! >"$state/wm.pid"

    if ! wait_for 300 window_manager_ready; then
        echo "window-managers.sh: $name did not claim the screen" >&2
        cat "$state/wm.log" >&2
        return 1
    fi
}
