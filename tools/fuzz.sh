#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the libFuzzer targets with clang and runs each for a bounded time
# from its seed corpus. Any crash or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash tools/install-deps.sh
cmake --preset fuzz >/dev/null
# Each fuzz target is listed in tools/fuzzers.txt as "<target> <seed corpus folder>".
[ -f tools/fuzzers.txt ] || { echo "no fuzz targets yet"; exit 0; }
targets=$(awk 'NF && $1 !~ /^#/ {print $1}' tools/fuzzers.txt)
[ -n "$targets" ] || { echo "no fuzz targets yet"; exit 0; }
cmake --build --preset fuzz -j "$(nproc)" --target $targets
while read -r target corpus; do
    case "$target" in ''|\#*) continue ;; esac
    binary=$(find build/fuzz -type f -name "$target" -perm -u+x | head -n 1)
    work=$(mktemp -d)
    cp -r "$corpus"/. "$work"/
    echo "-- $target for ${seconds}s"
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>&1 | tail -n 12
    rm -rf "$work"
done < tools/fuzzers.txt
