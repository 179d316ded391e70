// move.js: the mover stand-in's move step on KWin, loaded for one request. For each move in
// order, the window of that application whose frame is the move's gets the target frame (out
// of full screen and maximized first, which hold a frame). Orvane prepends `orvane`:
// {service, path, interface, moves: [{app, window: {x, y, width, height}, frame: {…}}]}.
//
// It reports to the stand-in: Found(index, frame, x11) or Missing(index) for each move (x11: the
// X id of an Xwayland window, whose frame KWin sets at once, 0 for a Wayland client, whose frame
// follows once the client has taken the new size), then
// Frame(index, frame) each time that window's frame changes (as the client takes the new
// size), Closed(index) when it closes; Failed(text) when something throws.

function send(method, value) {
    callDBus(orvane.service, orvane.path, orvane.interface, method, JSON.stringify(value));
}

function rect(r) {
    return { x: r.x, y: r.y, width: r.width, height: r.height };
}

function same(a, b) {
    return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
}

function find(move) {
    var clients = workspace.clientList();
    var match = null;
    // The list runs in stacking order, bottom first: the last match is the frontmost.
    for (var i = 0; i < clients.length; ++i) {
        var c = clients[i];
        if (String(c.resourceClass) === move.app && same(rect(c.frameGeometry), move.window)) {
            match = c;
        }
    }
    return match;
}

try {
    for (var i = 0; i < orvane.moves.length; ++i) {
        (function (index, move) {
            var client = find(move);
            if (!client) {
                send("Missing", { index: index });
                return;
            }
            client.frameGeometryChanged.connect(function () {
                send("Frame", { index: index, frame: rect(client.frameGeometry) });
            });
            client.windowClosed.connect(function () {
                send("Closed", { index: index });
            });
            if (client.fullScreen) {
                client.fullScreen = false;
            }
            client.setMaximize(false, false);
            client.frameGeometry = move.frame;
            send("Found", {
                index: index,
                frame: rect(client.frameGeometry),
                x11: client.windowId ? Number(client.windowId) : 0,
            });
        })(i, orvane.moves[i]);
    }
} catch (error) {
    send("Failed", String(error));
}
