// orvaneService.js: what the extension does, for every GNOME Shell version it serves.
//
// Written as a plain script (no import or export) so that GNOME Shell 43-44 load it through
// their legacy imports and 45+ through imports.searchPath from the module entry point. It
// imports nothing itself: the entry point passes in the shell's modules it needs.
/* exported ShellService */

// A move answers once the window has the frame, or once it has stopped changing for
// `QUIET_MS` after a change, or after `FIRST_ANSWER_MS` with no change at all.
var FIRST_ANSWER_MS = 2000;
var QUIET_MS = 100;

// The programs whose calls are answered (the file name of the caller's executable).
var ORVANE_PROGRAMS = ['orvane', 'orvane-app', 'shortcuts'];

var ShellService = class {
    // shell: {Gio, GLib, Meta, Shell, St, Clutter, Main, PanelMenu, PopupMenu, path,
    //         interfaceXml, interfaceName, busName, objectPath}; path is the extension's folder.
    constructor(shell) {
        this._s = shell;
        this._allowed = new Map();     // unique bus name -> name watch id
        this._grabs = new Map();       // accelerator action -> unique bus name
        this._indicator = null;        // {button, owner}: the top-bar icon and who asked for it
        this._signals = [];
        this._ownId = 0;
        this._exported = null;
    }

    enable() {
        const {Gio, GLib} = this._s;
        this._uid = Gio.Credentials.new().get_unix_user();
        this._exported = Gio.DBusExportedObject.wrapJSObject(this._s.interfaceXml, this);
        this._exported.export(Gio.DBus.session, this._s.objectPath);
        this._connect(global.display, 'accelerator-activated',
            (display, action) => this._activated(action));
        this._connect(global.display, 'notify::focus-window', () => {
            const win = global.display.focus_window;
            this._exported.emit_signal('FocusChanged',
                new GLib.Variant('(b(tisiiii))', this._found(win)));
        });
        this._connect(global.workspace_manager, 'active-workspace-changed',
            () => this._exported.emit_signal('WorkspaceChanged', null));
        this._ownId = Gio.bus_own_name(Gio.BusType.SESSION, this._s.busName,
            Gio.BusNameOwnerFlags.NONE, null, null, null);
    }

    disable() {
        const {Gio} = this._s;
        if (this._ownId)
            Gio.bus_unown_name(this._ownId);
        this._ownId = 0;
        for (const [object, id] of this._signals)
            object.disconnect(id);
        this._signals = [];
        for (const action of this._grabs.keys())
            global.display.ungrab_accelerator(action);
        this._grabs.clear();
        this._hideIndicator();
        for (const watch of this._allowed.values())
            Gio.bus_unwatch_name(watch);
        this._allowed.clear();
        if (this._exported)
            this._exported.unexport();
        this._exported = null;
    }

    _connect(object, signal, handler) {
        this._signals.push([object, object.connect(signal, handler)]);
    }

    // --- the interface; each method answers only a caller that _admit lets through ---

    FocusedWindowAsync(params, invocation) {
        this._answer(invocation, () => {
            return this._found(global.display.focus_window);
        });
    }

    WindowsAsync(params, invocation) {
        this._answer(invocation, () => [this._frontToBack().map(w => this._describe(w))]);
    }

    WindowAsync([id], invocation) {
        this._answer(invocation, () => this._found(this._byId(id)));
    }

    MonitorsAsync(params, invocation) {
        this._answer(invocation, () => {
            const display = global.display;
            const workspace = global.workspace_manager.get_active_workspace();
            const primary = display.get_primary_monitor();
            const indices = [...Array(display.get_n_monitors()).keys()];
            indices.sort((a, b) => (b === primary) - (a === primary) || a - b);
            return [indices.map(i => {
                const g = display.get_monitor_geometry(i);
                const w = workspace.get_work_area_for_monitor(i);
                return [i, g.x, g.y, g.width, g.height, w.x, w.y, w.width, w.height];
            })];
        });
    }

    MoveResizeFrameAsync([id, x, y, width, height], invocation) {
        this._admit(invocation, () => {
            const win = this._byId(id);
            if (!win) {
                this._reply(invocation, [false]);
                return;
            }
            this._moveAndSettle(win, {x, y, width, height},
                found => this._reply(invocation, [found]));
        });
    }

    GrabAcceleratorAsync([accelerator], invocation) {
        this._answer(invocation, () => {
            const {Meta, Shell, Main} = this._s;
            const action = global.display.grab_accelerator(accelerator,
                Meta.KeyBindingFlags.NONE);
            if (action === Meta.KeyBindingAction.NONE)
                return [0];
            Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action),
                Shell.ActionMode.NORMAL);
            this._grabs.set(action, invocation.get_sender());
            return [action];
        });
    }

    UngrabAcceleratorAsync([action], invocation) {
        this._answer(invocation, () => {
            if (this._grabs.get(action) !== invocation.get_sender())
                return [false];
            this._grabs.delete(action);
            return [global.display.ungrab_accelerator(action)];
        });
    }

    ShowIndicatorAsync([items], invocation) {
        this._answer(invocation, () => {
            this._showIndicator(items, invocation.get_sender());
            return [];
        });
    }

    HideIndicatorAsync(params, invocation) {
        this._answer(invocation, () => {
            if (this._indicator?.owner === invocation.get_sender())
                this._hideIndicator();
            return [];
        });
    }

    // --- callers ---

    // Runs `then` when the caller is a process of the shell's own user running one of Orvane's
    // programs (or the shell runs in its unsafe mode, where GNOME Shell lets every caller
    // through too); answers AccessDenied otherwise. A unique bus name is never given to
    // another connection, so a caller once let through stays so while it is on the bus.
    _admit(invocation, then) {
        const {Gio, GLib} = this._s;
        const sender = invocation.get_sender();
        if (this._allowed.has(sender)) {
            this._run(invocation, then);
            return;
        }
        if (global.context.unsafe_mode) {
            this._allow(sender);
            this._run(invocation, then);
            return;
        }
        Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus',
            'org.freedesktop.DBus', 'GetConnectionCredentials',
            new GLib.Variant('(s)', [sender]), new GLib.VariantType('(a{sv})'),
            Gio.DBusCallFlags.NONE, -1, null, (connection, result) => {
                let verdict;
                try {
                    const [credentials] = connection.call_finish(result).recursiveUnpack();
                    verdict = this._verdict(credentials);
                } catch (e) {
                    verdict = `its credentials cannot be read (${e.message})`;
                }
                if (verdict !== null) {
                    invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied',
                        `Orvane's extension answers Orvane alone: ${verdict}`);
                    return;
                }
                this._allow(sender);
                this._run(invocation, then);
            });
    }

    // Remembers a caller let through, until it leaves the bus.
    _allow(sender) {
        const {Gio} = this._s;
        if (!this._allowed.has(sender)) {
            this._allowed.set(sender, Gio.bus_watch_name(Gio.BusType.SESSION, sender,
                Gio.BusNameWatcherFlags.NONE, null, () => this._left(sender)));
        }
    }

    // null when the caller with these credentials is let through, else why not.
    _verdict(credentials) {
        const {GLib} = this._s;
        if (credentials.UnixUserID !== this._uid)
            return 'the caller is another user';
        const pid = credentials.ProcessID;
        if (!pid)
            return 'the caller has no process id';
        let program;
        try {
            program = GLib.path_get_basename(GLib.file_read_link(`/proc/${pid}/exe`));
        } catch (e) {
            return 'the caller\'s program cannot be read';
        }
        return ORVANE_PROGRAMS.includes(program) ? null : `the caller runs ${program}`;
    }

    // A caller left the bus: its combinations are given back.
    _left(sender) {
        const {Gio} = this._s;
        const watch = this._allowed.get(sender);
        if (watch !== undefined)
            Gio.bus_unwatch_name(watch);
        this._allowed.delete(sender);
        for (const [action, owner] of [...this._grabs]) {
            if (owner === sender) {
                global.display.ungrab_accelerator(action);
                this._grabs.delete(action);
            }
        }
        if (this._indicator?.owner === sender)
            this._hideIndicator();
    }

    _answer(invocation, compute) {
        this._admit(invocation, () => this._reply(invocation, compute()));
    }

    _run(invocation, then) {
        try {
            then();
        } catch (e) {
            logError(e, 'Orvane');
            invocation.return_dbus_error('org.freedesktop.DBus.Error.Failed', e.message);
        }
    }

    _reply(invocation, values) {
        const {GLib} = this._s;
        const method = this._exported.get_info().lookup_method(invocation.get_method_name());
        const signature = `(${method.out_args.map(a => a.signature).join('')})`;
        invocation.return_value(new GLib.Variant(signature, values));
    }

    _activated(action) {
        const {GLib} = this._s;
        const owner = this._grabs.get(action);
        if (owner === undefined)
            return;
        // To the connection that took the combination alone: no other program learns of it.
        this._s.Gio.DBus.session.emit_signal(owner, this._s.objectPath, this._s.interfaceName,
            'AcceleratorActivated', new GLib.Variant('(u)', [action]));
    }

    // --- the top-bar icon ---

    // Puts Orvane's icon in the top bar, in place of any shown before, with a menu of `items`.
    // A primary click on the icon is told to `owner` as item -1 (Orvane opens its panel beside
    // the icon, as a click on a tray icon does); another button, a touch or the keyboard opens
    // the menu, and a chosen item is told by its index. The icon goes when `owner` leaves.
    _showIndicator(items, owner) {
        const {Gio, St, Clutter, Main, PanelMenu, PopupMenu} = this._s;
        this._hideIndicator();
        const button = new PanelMenu.Button(0.5, 'Orvane', false);
        button.add_child(new St.Icon({
            gicon: Gio.icon_new_for_string(`${this._s.path}/orvane-symbolic.svg`),
            style_class: 'system-status-icon',
        }));
        items.forEach((label, index) => {
            const item = new PopupMenu.PopupMenuItem(label);
            item.connect('activate', () => this._indicatorActivated(index));
            button.menu.addMenuItem(item);
        });
        // Handlers run before the button's own, which opens the menu on any press.
        button.connect('event', (actor, event) => {
            if (event.type() === Clutter.EventType.BUTTON_PRESS &&
                event.get_button() === Clutter.BUTTON_PRIMARY) {
                this._indicatorActivated(-1);
                return Clutter.EVENT_STOP;
            }
            return Clutter.EVENT_PROPAGATE;
        });
        Main.panel.addToStatusArea('orvane', button);
        this._indicator = {button, owner};
    }

    _hideIndicator() {
        this._indicator?.button.destroy();
        this._indicator = null;
    }

    _indicatorActivated(item) {
        const {GLib} = this._s;
        if (!this._indicator)
            return;
        const {button, owner} = this._indicator;
        const [x, y] = button.get_transformed_position();
        const [width, height] = button.get_transformed_size();
        const icon = [x, y, width, height].map(Math.round);
        // To the connection that asked for the icon alone.
        this._s.Gio.DBus.session.emit_signal(owner, this._s.objectPath, this._s.interfaceName,
            'IndicatorActivated', new GLib.Variant('(i(iiii))', [item, icon]));
    }

    // --- windows ---

    _listed(win) {
        const {Meta} = this._s;
        if (win.get_window_type() !== Meta.WindowType.NORMAL)
            return false;
        if (win.minimized || win.is_override_redirect())
            return false;
        // A window that has not been shown yet has no place or size of its own.
        const r = win.get_frame_rect();
        if (r.width <= 0 || r.height <= 0 || !win.get_compositor_private()?.visible)
            return false;
        return win.located_on_workspace(global.workspace_manager.get_active_workspace());
    }

    _frontToBack() {
        const windows = global.get_window_actors().map(a => a.meta_window)
            .filter(w => this._listed(w));
        return global.display.sort_windows_by_stacking(windows).reverse();
    }

    _byId(id) {
        return global.get_window_actors().map(a => a.meta_window)
            .find(w => w.get_id() === id) ?? null;
    }

    _describe(win) {
        const r = win.get_frame_rect();
        return [win.get_id(), win.get_pid() > 0 ? win.get_pid() : 0, win.get_wm_class() ?? '',
            r.x, r.y, r.width, r.height];
    }

    _found(win) {
        return win ? [true, this._describe(win)] : [false, [0, 0, '', 0, 0, 0, 0]];
    }

    _moveAndSettle(win, target, done) {
        const {GLib, Meta} = this._s;
        const ids = [];
        let timer = 0;
        let finished = false;
        let changes = 0;
        const finish = found => {
            if (finished)
                return;
            finished = true;
            for (const id of ids)
                win.disconnect(id);
            if (timer)
                GLib.source_remove(timer);
            timer = 0;
            done(found);
        };
        const atTarget = () => {
            const r = win.get_frame_rect();
            return r.x === target.x && r.y === target.y &&
                r.width === target.width && r.height === target.height;
        };
        const wait = ms => {
            if (timer)
                GLib.source_remove(timer);
            timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
                timer = 0;
                finish(true);
                return GLib.SOURCE_REMOVE;
            });
        };
        const changed = () => {
            changes++;
            if (atTarget())
                finish(true);
            else
                wait(QUIET_MS);
        };
        ids.push(win.connect('size-changed', changed));
        ids.push(win.connect('position-changed', changed));
        ids.push(win.connect('unmanaged', () => finish(false)));

        if (win.is_fullscreen())
            win.unmake_fullscreen();
        if (win.get_maximized())
            win.unmaximize(Meta.MaximizeFlags.BOTH);
        // As a user operation, mutter 43 would keep the position and change the size alone.
        win.move_resize_frame(false, target.x, target.y, target.width, target.height);
        // X11 windows may already have answered, within the call.
        if (atTarget())
            finish(true);
        else if (changes === 0)
            wait(FIRST_ANSWER_MS);
    }
};
