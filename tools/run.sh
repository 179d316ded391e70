#!/usr/bin/env bash
# run.sh: installs what is needed, builds Orvane and starts it in the user's X11 session. On a
# machine without a display it shows Orvane at work on a private virtual desktop instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
# Only the programs that run: the tests and benchmarks are the test command's to build.
cmake --build --preset release -j "$(nproc)" --target orvane orvane-app shortcuts
orvane=build/release/app/orvane
shortcuts=build/release/WindowSystem/shortcuts/shortcuts
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    # At the first start, and whenever the mover shortcut is missing, Orvane's welcome page
    # offers to install it.
    echo "Starting Orvane on $DISPLAY: its icon is in the tray. A left click opens the panel,"
    echo "a right click its menu; Ctrl+Alt+← Ctrl+Alt+→ Ctrl+Alt+↩ Ctrl+Alt+C place the active window."
    exec "$orvane"
fi
exec python3 tools/demo.py "$orvane" "$shortcuts" build/release/demo
