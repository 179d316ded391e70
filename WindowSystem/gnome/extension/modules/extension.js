// extension.js: the entry point GNOME Shell 45 and later load, as an ES module.
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import St from 'gi://St';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as PanelMenu from 'resource:///org/gnome/shell/ui/panelMenu.js';
import * as PopupMenu from 'resource:///org/gnome/shell/ui/popupMenu.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const NAME = 'org.orvane.ShellExtension';

export default class OrvaneExtension extends Extension {
    enable() {
        // The service is a plain script shared with the legacy entry point.
        imports.searchPath.unshift(this.path);
        const {ShellService} = imports.orvaneService;
        imports.searchPath.shift();
        const [, xml] = this.dir.get_child(`${NAME}.xml`).load_contents(null);
        this._service = new ShellService({
            Gio, GLib, Meta, Shell, St, Clutter, Main, PanelMenu, PopupMenu,
            path: this.path,
            interfaceXml: new TextDecoder().decode(xml),
            interfaceName: NAME,
            busName: NAME,
            objectPath: '/org/orvane/ShellExtension',
        });
        this._service.enable();
    }

    disable() {
        this._service?.disable();
        this._service = null;
    }
}
