// WindowReader.h: the service that reads windows and displays from the window system.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Display.h"
#include "model/WindowSnapshot.h"

namespace orvane {

// Synchronous, cannot fail, called on the main thread.
class WindowReader {
public:
    virtual ~WindowReader() = default;

    // The displays attached now, with their usable areas; may be empty.
    [[nodiscard]] virtual std::vector<Display> displays() = 0;

    // The window a layout should act on; none when there is none.
    [[nodiscard]] virtual std::optional<WindowSnapshot> frontmostWindow() = 0;

    // The same window read again (for instance after a move, to learn where it really ended
    // up); none when the window no longer exists.
    [[nodiscard]] virtual std::optional<WindowSnapshot> window(std::uint32_t number) = 0;
};

}  // namespace orvane
