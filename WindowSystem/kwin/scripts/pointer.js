// pointer.js: tells Orvane once where KWin has the pointer. Orvane prepends `orvane`: {service,
// path, interface}, the bus address it receives on (the window reader's).
var cursor = workspace.cursorPos;
callDBus(orvane.service, orvane.path, orvane.interface, "Pointer",
         JSON.stringify({ x: cursor.x, y: cursor.y }));
