// MoverStatus.h: whether the mover can move windows now (not an error).
#pragma once

namespace orvane {

enum class MoverStatus {
    // The mover can move windows.
    ready,
    // The mover shortcut must be installed first.
    notInstalled,
    // The mover is installed and switched on, but the desktop takes it up only at the user's
    // next login (GNOME Shell on Wayland loads a newly enabled extension only then).
    awaitingLogin,
    // The list of shortcuts cannot be obtained, so the mover cannot find out.
    unavailable,
};

}  // namespace orvane
