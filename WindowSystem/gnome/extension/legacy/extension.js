// extension.js: the entry point GNOME Shell 43 and 44 load, through their legacy imports.
/* exported init */
const {Clutter, Gio, GLib, Meta, Shell, St} = imports.gi;
const Main = imports.ui.main;
const PanelMenu = imports.ui.panelMenu;
const PopupMenu = imports.ui.popupMenu;
const Me = imports.misc.extensionUtils.getCurrentExtension();

const NAME = 'org.orvane.ShellExtension';

function init() {
    const [, xml] = Me.dir.get_child(`${NAME}.xml`).load_contents(null);
    return new Me.imports.orvaneService.ShellService({
        Gio, GLib, Meta, Shell, St, Clutter, Main, PanelMenu, PopupMenu,
        path: Me.path,
        interfaceXml: new TextDecoder().decode(xml),
        interfaceName: NAME,
        busName: NAME,
        objectPath: '/org/orvane/ShellExtension',
    });
}
