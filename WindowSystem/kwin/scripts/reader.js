// reader.js: Orvane's resident KWin script. It pushes to Orvane what Orvane's window reader
// needs, so that a key press costs no round trip to KWin: the screens with their usable areas,
// every window (when it opens and each time its frame or state changes), the active one on
// each activation, the windows that close, and the virtual desktop shown. Orvane prepends `orvane`: {service, path,
// interface}, the bus address it receives on.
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

function idOf(client) {
    return String(client.internalId);
}

function windowOf(client) {
    return {
        id: idOf(client),
        pid: client.pid,
        app: String(client.resourceClass),
        frame: rect(client.frameGeometry),
        // Layer-shell panels pass for normal windows in KWin 5.27 but cannot be moved; a full
        // screen window cannot either until it leaves full screen, which the move step does.
        ordinary: !!client.normalWindow && !client.specialWindow &&
            !!(client.moveable || client.fullScreen),
        minimized: !!client.minimized,
        elsewhere: !client.onAllDesktops && client.desktop !== workspace.currentDesktop,
        transparent: client.opacity === 0,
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

// The whole window goes with its activation: KWin may activate a Wayland window before it
// announces it as added.
var pushActive = guarded(function () {
    var active = workspace.activeClient;
    send("Active", active ? windowOf(active) : null);
});

function follow(client) {
    var push = guarded(function () {
        send("Window", windowOf(client));
    });
    client.frameGeometryChanged.connect(guarded(function () {
        push();
        if (!client.normalWindow) {
            pushScreens();
        }
    }));
    client.clientMinimized.connect(push);
    client.clientUnminimized.connect(push);
    client.desktopChanged.connect(push);
    client.opacityChanged.connect(push);
    client.fullScreenChanged.connect(push);
    client.windowClosed.connect(guarded(function () {
        send("Closed", idOf(client));
        pushScreens();
    }));
}

var start = guarded(function () {
    var clients = workspace.clientList();
    var windows = [];
    for (var i = 0; i < clients.length; ++i) {
        follow(clients[i]);
        windows.push(windowOf(clients[i]));
    }
    workspace.clientAdded.connect(guarded(function (client) {
        follow(client);
        send("Window", windowOf(client));
        pushScreens();
    }));
    workspace.clientActivated.connect(pushActive);
    workspace.numberScreensChanged.connect(pushScreens);
    workspace.screenResized.connect(pushScreens);
    workspace.virtualScreenGeometryChanged.connect(pushScreens);
    workspace.currentDesktopChanged.connect(guarded(function () {
        send("Desktop", workspace.currentDesktop);
        var all = workspace.clientList();
        for (var j = 0; j < all.length; ++j) {
            send("Window", windowOf(all[j]));
        }
        pushScreens();
    }));
    lastScreens = JSON.stringify(screens());
    var active = workspace.activeClient;
    send("Ready", {
        screens: screens(),
        windows: windows,
        active: active ? windowOf(active) : null,
        desktop: workspace.currentDesktop,
    });
});

start();
