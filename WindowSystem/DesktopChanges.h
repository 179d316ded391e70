// DesktopChanges.h: a watch of the desktop for another active window or another virtual desktop.
#pragma once

#include <cstdint>
#include <optional>

namespace orvane {

// Tells what changed on the desktop since the watch began: whether another virtual desktop
// (workspace) is shown than at the start, and which process's window became active. A value set
// again to the same is no change. One thread owns a watch. The grid overlay opens one each time
// it shows and closes when the user turns to something else.
//
//   auto changes = session.watchChanges();
//   // when (*changes)->fileDescriptor() is readable:
//   const auto seen = (*changes)->take();
//   if (seen.otherDesktop || (seen.activeProcess && *seen.activeProcess != mine)) { ... }
class DesktopChanges {
public:
    struct Changes {
        // The desktop shown is not the one of the watch's start.
        bool otherDesktop = false;
        // Another window became active: its process, 0 when the desktop does not tell it; none
        // when the active window did not change or no window is active now.
        std::optional<std::int32_t> activeProcess;
    };

    virtual ~DesktopChanges() = default;

    // A socket that is readable when changes may have arrived.
    [[nodiscard]] virtual int fileDescriptor() const = 0;
    // What changed, read without waiting. Nothing changes any more once the desktop has closed
    // the connection.
    [[nodiscard]] virtual Changes take() = 0;
};

}  // namespace orvane
