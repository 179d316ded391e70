# tray_host.py: a minimal StatusNotifierItem host for the tests, in place of a desktop panel's
# tray: it owns the watcher (org.kde.StatusNotifierWatcher), registers itself as the one host,
# and prints "item <service> <path>" for each item registered, one a line, as it comes.
# Clicks are the test's own: it calls the item's Activate as a panel does.
#
#   python3 tools/tray_host.py        (on the session bus of DBUS_SESSION_BUS_ADDRESS)
import os
import sys

try:
    from gi.repository import Gio, GLib
except ImportError:  # an interpreter of its own (a virtual environment) beside Debian's module
    sys.path.append("/usr/lib/python3/dist-packages")
    from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
INTERFACE = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""

items = []


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "RegisterStatusNotifierItem":
        (service,) = parameters.unpack()
        # An item names its bus name, or only its object path on the caller's connection.
        name, item_path = (sender, service) if service.startswith("/") else \
            (service, "/StatusNotifierItem")
        items.append(f"{name}{item_path}")
        connection.emit_signal(None, "/StatusNotifierWatcher", WATCHER,
                               "StatusNotifierItemRegistered", GLib.Variant("(s)", (items[-1],)))
        print(f"item {name} {item_path}", flush=True)
    invocation.return_value(None)


def on_get(connection, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    bus.register_object("/StatusNotifierWatcher", info, on_call, on_get, None)
    loop = GLib.MainLoop()

    def acquired(*_):
        bus.emit_signal(None, "/StatusNotifierWatcher", WATCHER, "StatusNotifierHostRegistered",
                        None)
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(bus, WATCHER, Gio.BusNameOwnerFlags.NONE, acquired,
                                   lambda *_: loop.quit())
    Gio.bus_own_name_on_connection(bus, f"org.kde.StatusNotifierHost-{os.getpid()}",
                                   Gio.BusNameOwnerFlags.NONE, None, None)
    loop.run()


if __name__ == "__main__":
    main()
