#!/usr/bin/env bash
# The extension answers Orvane's programs alone and offers nothing beyond its interface. Runs
# inside a session of tools/gnome-desktop.sh (not in unsafe mode).
set -euo pipefail

call() {  # call <program> <method> [arguments...]
    local program=$1 method=$2
    shift 2
    "$program" call --session -d org.orvane.ShellExtension -o /org/orvane/ShellExtension \
        -m "org.orvane.ShellExtension.$method" "$@"
}
fail() { echo "FAIL: $*" >&2; exit 1; }

# A program of the same user that is not Orvane's is refused, whatever it asks.
for method in Monitors Windows FocusedWindow; do
    if output=$(call gdbus "$method" 2>&1); then fail "gdbus was answered: $output"; fi
    grep -q 'AccessDenied' <<<"$output" || fail "gdbus was refused otherwise: $output"
done
if output=$(call gdbus GrabAccelerator '<Control><Alt>0x36' 2>&1); then
    fail "gdbus grabbed a combination: $output"
fi
if output=$(call gdbus ShowIndicator "['Quit']" 2>&1); then
    fail "gdbus put an icon in the top bar: $output"
fi

# The check is by the caller's program: the same client under the name of Orvane's mover
# stand-in is answered.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$(command -v gdbus)" "$folder/shortcuts"
output=$(call "$folder/shortcuts" Monitors) || fail "the stand-in's name was refused: $output"
grep -q '1440, 900' <<<"$output" || fail "the monitors are not the session's: $output"

# The interface is exactly the documented one: no eval, no general-purpose call.
xml=$(gdbus introspect --session --xml -d org.orvane.ShellExtension -o /org/orvane/ShellExtension)
methods=$(grep -o '<method name="[A-Za-z]*"' <<<"$(sed -n '/org.orvane.ShellExtension/,/<\/interface>/p' <<<"$xml")" |
    sed 's/.*name="\(.*\)"/\1/' | sort | tr '\n' ' ')
[ "$methods" = "FocusedWindow GrabAccelerator HideIndicator Monitors MoveResizeFrame ShowIndicator UngrabAccelerator Window Windows " ] ||
    fail "the interface offers: $methods"
echo "PASS"
