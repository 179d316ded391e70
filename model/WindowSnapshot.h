// WindowSnapshot.h: what the reader knows of one window at one moment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/Geometry.h"

namespace orvane {

struct WindowSnapshot {
    // The desktop's id of the window.
    std::uint32_t id = 0;
    // Process identifier of the application that owns the window.
    std::int32_t processID = 0;
    // That application's name.
    std::string appName;
    // The window's frame, decorations included, in global coordinates.
    Rect frame;

    friend bool operator==(const WindowSnapshot&, const WindowSnapshot&) = default;
};

}  // namespace orvane

template <>
struct std::hash<orvane::WindowSnapshot> {
    std::size_t operator()(const orvane::WindowSnapshot& w) const noexcept {
        return orvane::hashValues(w.id, w.processID, w.appName, w.frame);
    }
};
