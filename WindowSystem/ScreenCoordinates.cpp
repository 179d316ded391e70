// ScreenCoordinates.cpp: the conversions that read the main display's height.
#include "WindowSystem/ScreenCoordinates.h"

namespace orvane::ScreenCoordinates {

Rect global(const Rect& rect, WindowServer& server) {
    return global(rect, server.mainDisplayBounds().height);
}

Rect cocoa(const Rect& rect, WindowServer& server) {
    return cocoa(rect, server.mainDisplayBounds().height);
}

}  // namespace orvane::ScreenCoordinates
