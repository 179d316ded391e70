// RequestedMove.h: one move of the mover's request as the stand-in reads it: which window, and
// the frame it is to get.
#pragma once

#include <string>

#include "model/Geometry.h"

namespace orvane {

// The window of application `app` whose frame (decorations included, in global coordinates, as
// the window reader reports it) is `window` is to get the frame `frame`.
struct RequestedMove {
    std::string app;
    Rect window;
    Rect frame;

    friend bool operator==(const RequestedMove&, const RequestedMove&) = default;
};

}  // namespace orvane
