// reader.js: Orvane's resident KWin script. It pushes to Orvane what Orvane's window reader
// needs, so that a key press costs no round trip to KWin: the screens with their usable areas,
// the active window (on each activation and each change of its frame), and the windows that
// close. Orvane prepends `orvane`: {service, path, interface}, the bus address it receives on.
//
// Every push is one call with one argument, a JSON text. A handler that throws reports the
// error to Orvane (Failed) rather than only to KWin's log.

function send(method, value) {
    callDBus(orvane.service, orvane.path, orvane.interface, method, JSON.stringify(value));
}

function guarded(handler) {
    return function () {
        try {
            return handler.apply(this, arguments);
        } catch (error) {
            send("Failed", String(error) + (error && error.stack ? " at " + error.stack : ""));
        }
    };
}

function rect(r) {
    return { x: r.x, y: r.y, width: r.width, height: r.height };
}

function windowOf(client) {
    if (!client) {
        return null;
    }
    return {
        id: String(client.internalId),
        pid: client.pid,
        app: String(client.resourceClass),
        frame: rect(client.frameGeometry),
        // Only normal windows and dialogs are laid out; panels, desktops and popups never.
        // Layer-shell panels pass for normal windows in KWin 5.27 but cannot be moved; a full
        // screen window cannot either until it leaves full screen, which the move step does.
        normal: !!(client.normalWindow || client.dialog) && !client.specialWindow &&
            !!(client.moveable || client.fullScreen),
    };
}

function screens() {
    var list = [];
    for (var i = 0; i < workspace.numScreens; ++i) {
        list.push({
            frame: rect(workspace.clientArea(KWin.ScreenArea, i, workspace.currentDesktop)),
            usable: rect(workspace.clientArea(KWin.MaximizeArea, i, workspace.currentDesktop)),
        });
    }
    return list;
}

var lastScreens = "";

// Usable areas change with the screens and with panels (layer-shell ones included), which
// come, go and resize like windows: every such change is checked, and only a real one sent.
var pushScreens = guarded(function () {
    var now = screens();
    var text = JSON.stringify(now);
    if (text !== lastScreens) {
        lastScreens = text;
        send("Screens", now);
    }
});

var pushActive = guarded(function () {
    send("Active", windowOf(workspace.activeClient));
});

function follow(client) {
    client.frameGeometryChanged.connect(guarded(function () {
        if (client === workspace.activeClient) {
            pushActive();
        }
        if (!client.normalWindow) {
            pushScreens();
        }
    }));
    client.windowClosed.connect(guarded(function () {
        send("Closed", String(client.internalId));
    }));
}

var start = guarded(function () {
    var clients = workspace.clientList();
    for (var i = 0; i < clients.length; ++i) {
        follow(clients[i]);
    }
    workspace.clientAdded.connect(guarded(function (client) {
        follow(client);
        pushScreens();
    }));
    workspace.clientRemoved.connect(pushScreens);
    workspace.clientActivated.connect(pushActive);
    workspace.numberScreensChanged.connect(pushScreens);
    workspace.screenResized.connect(pushScreens);
    workspace.currentDesktopChanged.connect(pushScreens);
    workspace.virtualScreenGeometryChanged.connect(pushScreens);
    lastScreens = JSON.stringify(screens());
    send("Ready", { screens: screens(), active: windowOf(workspace.activeClient) });
});

start();
