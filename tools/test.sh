#!/usr/bin/env bash
# test.sh: installs what is needed, builds with the given preset (default: dev) and runs the
# whole test suite with CTest. Extra arguments go to ctest (for instance -L model).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=dev
if [ "${1:-}" = "--preset" ]; then preset=$2; shift 2; fi
bash tools/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"
