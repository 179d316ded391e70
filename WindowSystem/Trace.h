// Trace.h: the times of a request's steps, printed when ORVANE_TRACE is set.
#pragma once

namespace orvane::Trace {

// The steps of one request, from the key press to the published outcome (`spawned` when its
// mover command is started for it, `requested` when the request is written to the command,
// which may have been started ahead of the press, `exited` when that command has ended); and the
// panel's opening, from the click on the tray icon to the panel drawn on screen; and the grid
// overlay drawn on every display after its shortcut's `pressed`.
enum class Point {
    pressed,
    planned,
    spawned,
    requested,
    exited,
    readBack,
    published,
    panelClicked,
    panelShown,
    gridShown
};

// Whether the environment variable ORVANE_TRACE was set to a nonempty value at the first call.
[[nodiscard]] bool enabled();

// With the trace on, prints "orvane-trace: <request> <point> <milliseconds>" on standard error:
// the number of the request (counted by its `pressed` point) and the monotonic clock's time.
// Thread-safe; costs one test of a flag when the trace is off.
void mark(Point point);

}  // namespace orvane::Trace
