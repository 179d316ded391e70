#!/usr/bin/env bash
# test.sh: installs what is needed, builds with the given preset (default: dev) and runs the
# whole test suite with CTest, the desktop matrix last. Extra arguments go to ctest instead (for
# instance -L model).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=dev
if [ "${1:-}" = "--preset" ]; then preset=$2; shift 2; fi
bash tools/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
if [ $# -gt 0 ]; then
    ctest --preset "$preset" -j "$(nproc)" "$@"
else
    # The whole suite; the desktop matrix (label desktops) starts one window manager after
    # another on its own desktop, so it runs alone once the rest has passed.
    # UpdateLoopEndToEnd builds and checks the package preset's own build, whichever preset
    # runs it, so only the dev suite runs it.
    skipped=()
    [ "$preset" = dev ] || skipped=(-E '^UpdateLoopEndToEnd$')
    ctest --preset "$preset" -j "$(nproc)" -LE desktops "${skipped[@]}"
    ctest --preset "$preset" -L desktops
fi
