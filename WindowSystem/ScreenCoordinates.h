// ScreenCoordinates.h: conversion between bottom-left screen coordinates and global coordinates.
#pragma once

#include "WindowSystem/WindowServer.h"
#include "model/Geometry.h"

// Global coordinates have their origin at the top-left corner of the main display and y growing
// downward; bottom-left ("Cocoa") coordinates have it at the bottom-left corner of the main
// display and y growing upward. With H the height of the main display, a rectangle converts to
// (minX, H - maxY, width, height) either way: the formula is its own inverse.
namespace orvane::ScreenCoordinates {

// `rect`, in bottom-left coordinates, in global coordinates, for a main display `mainHeight` high.
[[nodiscard]] constexpr Rect global(const Rect& rect, double mainHeight) {
    return {rect.x, mainHeight - rect.maxY(), rect.width, rect.height};
}
// `rect`, in global coordinates, in bottom-left coordinates, for a main display `mainHeight` high.
[[nodiscard]] constexpr Rect cocoa(const Rect& rect, double mainHeight) {
    return {rect.x, mainHeight - rect.maxY(), rect.width, rect.height};
}

// The same, with H read from the server's main display at each call (0 when it has none).
[[nodiscard]] Rect global(const Rect& rect, WindowServer& server);
[[nodiscard]] Rect cocoa(const Rect& rect, WindowServer& server);

}  // namespace orvane::ScreenCoordinates
