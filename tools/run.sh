#!/usr/bin/env bash
# run.sh: installs what is needed, builds Orvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [ ! -x build/release/app/orvane ]; then
    echo "Orvane is built as far as it goes today: the model, the window-system layer and the"
    echo "update verification exist, but the orvane application itself is not there yet."
    exit 0
fi
exec build/release/app/orvane
