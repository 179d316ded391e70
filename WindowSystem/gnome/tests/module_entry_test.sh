#!/usr/bin/env bash
# The extension's entry point for GNOME Shell 45 and later, an ES module, run by gjs on a private
# session bus: it imports the shell's libraries (Clutter, Meta, Shell and St from the installed
# mutter and gnome-shell) and, in place of the shell's own JavaScript modules, which only a
# running GNOME Shell 45 serves, stand-ins that offer what the entry point uses. enable() must
# load the shared service script and take the extension's bus name with the documented
# interface; disable() must give it back.
#
#   module_entry_test.sh <extension source folder>
set -euo pipefail
source_folder=${1:?usage: module_entry_test.sh <extension source folder>}
fail() { echo "FAIL: $*" >&2; exit 1; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$source_folder"/{metadata.json,org.orvane.ShellExtension.xml,orvaneService.js,orvane-symbolic.svg} "$folder/"
# The shell's modules are looked for beside the entry point instead of in its resources.
sed 's|resource:///org/gnome/shell/|./shell/|' "$source_folder/modules/extension.js" >"$folder/extension.js"
cmp -s "$source_folder/modules/extension.js" "$folder/extension.js" &&
    fail "the entry point imports none of the shell's modules"
mkdir -p "$folder/shell/ui" "$folder/shell/extensions"
cat >"$folder/shell/ui/main.js" <<'JS'
export const panel = {addToStatusArea() {}};
export const wm = {allowKeybinding() {}};
JS
echo 'export class Button {}' >"$folder/shell/ui/panelMenu.js"
echo 'export class PopupMenuItem {}' >"$folder/shell/ui/popupMenu.js"
cat >"$folder/shell/extensions/extension.js" <<'JS'
import Gio from 'gi://Gio';
export class Extension {
    constructor(metadata) {
        this.metadata = metadata;
        this.path = metadata.path;
        this.dir = Gio.File.new_for_path(metadata.path);
    }
}
JS
cat >"$folder/run.js" <<'JS'
import GLib from 'gi://GLib';
import Gio from 'gi://Gio';

const here = GLib.path_get_dirname(GLib.filename_from_uri(import.meta.url)[0]);
const signals = {connect: () => 1, disconnect() {}};
globalThis.global = {
    display: {...signals, focus_window: null},
    workspace_manager: {...signals},
    context: {unsafe_mode: false},
};
const {default: OrvaneExtension} = await import(`file://${here}/extension.js`);
const extension = new OrvaneExtension({path: here});
extension.enable();

const loop = new GLib.MainLoop(null, false);
let owner = null;
const watch = Gio.bus_watch_name(Gio.BusType.SESSION, 'org.orvane.ShellExtension',
    Gio.BusNameWatcherFlags.NONE, (connection, name, nameOwner) => {
        owner = nameOwner;
        loop.quit();
    }, null);
GLib.timeout_add(GLib.PRIORITY_DEFAULT, 20000, () => {
    loop.quit();
    return GLib.SOURCE_REMOVE;
});
loop.run();
Gio.bus_unwatch_name(watch);
if (owner === null) {
    print('the extension took no bus name');
    imports.system.exit(1);
}
const reply = Gio.DBus.session.call_sync(owner, '/org/orvane/ShellExtension',
    'org.freedesktop.DBus.Introspectable', 'Introspect', null, null, Gio.DBusCallFlags.NONE, -1,
    null);
const [xml] = reply.deep_unpack();
for (const method of ['Windows', 'MoveResizeFrame', 'GrabAccelerator', 'ShowIndicator']) {
    if (!xml.includes(`<method name="${method}">`)) {
        print(`the exported interface lacks ${method}`);
        imports.system.exit(1);
    }
}
extension.disable();
print('PASS');
JS

typelibs=$(printf '%s:' /usr/lib/*/mutter-* /usr/lib/gnome-shell)
output=$(GI_TYPELIB_PATH="$typelibs${GI_TYPELIB_PATH:-}" LD_LIBRARY_PATH="$typelibs${LD_LIBRARY_PATH:-}" \
    dbus-run-session -- gjs -m "$folder/run.js" 2>&1) || fail "$output"
grep -q '^PASS$' <<<"$output" || fail "$output"
echo PASS
