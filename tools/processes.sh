# processes.sh: what the private desktops' scripts (desktop.sh, sway-desktop.sh, kwin-desktop.sh,
# gnome-desktop.sh) share: waiting for a condition, and ending the processes they started.
# Sourced, not run.

wait_for() {  # wait_for <tries> <command...>: 0 once the command succeeds, tried every 0.1 s
    local tries=$1
    shift
    for ((i = 0; i < tries; i++)); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

alive() {  # alive <pid>: running, and not a zombie waiting for its parent to collect it
    local stat
    stat=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ -n "$stat" ] && [ "${stat#Z}" = "$stat" ]
}

end_processes() {  # end_processes <pid file...>: ends them all and waits until they are gone
    # Missing files are passed over; each file read is removed. Whatever still runs after 10 s
    # is killed.
    local -a pids=()
    local file
    for file in "$@"; do
        [ -f "$file" ] || continue
        pids+=("$(cat "$file")")
        rm -f "$file"
    done
    [ ${#pids[@]} -gt 0 ] || return 0
    kill "${pids[@]}" 2>/dev/null || true
    local pid
    for ((i = 0; i < 100; i++)); do
        local left=0
        for pid in "${pids[@]}"; do alive "$pid" && left=1; done
        [ $left = 0 ] && return 0
        sleep 0.1
    done
    kill -9 "${pids[@]}" 2>/dev/null || true
}
