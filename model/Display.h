// Display.h: one attached display, its whole frame and its usable area.
#pragma once

#include <cstdint>
#include <functional>

#include "model/Geometry.h"

namespace orvane {

struct Display {
    // The display's id as the desktop knows it; it stays while the display stays connected.
    std::uint32_t id = 0;
    // The whole display, in global coordinates.
    Rect frame;
    // The part not covered by panels and docks; layouts are planned inside it.
    Rect usableFrame;

    // Equal only when id, frame and usable frame are all equal.
    friend bool operator==(const Display&, const Display&) = default;
};

// Which neighbour a move to another display goes to; the order is the planner's.
enum class DisplayDirection { next, previous };

}  // namespace orvane

template <>
struct std::hash<orvane::Display> {
    std::size_t operator()(const orvane::Display& d) const noexcept {
        return orvane::hashValues(d.id, d.frame, d.usableFrame);
    }
};
