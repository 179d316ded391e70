// WindowMove.h: one move to carry out.
#pragma once

#include <functional>

#include "model/Geometry.h"
#include "model/WindowSnapshot.h"

namespace orvane {

struct WindowMove {
    // The window to move, as it was read.
    WindowSnapshot window;
    // The frame it is to get.
    Rect frame;

    friend bool operator==(const WindowMove&, const WindowMove&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::WindowMove> {
    std::size_t operator()(const orvane::WindowMove& m) const noexcept {
        return orvane::hashValues(m.window, m.frame);
    }
};
