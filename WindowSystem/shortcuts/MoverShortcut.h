// MoverShortcut.h: the mover shortcut's work: the request in, the windows moved, the response out.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "model/Geometry.h"

namespace orvane::MoverShortcut {

// One move of a request: the window of application `app` whose frame is `window` is to get
// `frame`.
struct Move {
    std::string app;
    Rect window;
    Rect frame;

    friend bool operator==(const Move&, const Move&) = default;
};

// The moves of a request {"version":1,"moves":[{"window":{"app","x","y","width","height"},
// "frame":{"x","y","width","height"}}, …]}; an error text when it is not JSON, has another
// version, or a move lacks a field or has one of the wrong type. Other keys are ignored.
[[nodiscard]] std::expected<std::vector<Move>, std::string> parsedRequest(std::string_view json);

// The response {"version":1,"found":[1 or 0 for each move]}.
[[nodiscard]] std::string response(const std::vector<bool>& found);

// Carries out a request on the X display named by DISPLAY: for each move in order, the window of
// that application whose frame (decorations included, as the window reader reports it) equals
// the move's is moved and resized so that its frame becomes the target, and counts as found
// even when it refuses that size. A maximized or fullscreen window, whose moves window managers
// ignore, is first taken out of those states. Returns the response, or an error text when the
// request is malformed or the display cannot be opened.
[[nodiscard]] std::expected<std::string, std::string> run(std::string_view request);

}  // namespace orvane::MoverShortcut
