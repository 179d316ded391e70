// MoverStatus.h: whether the mover can move windows now (not an error).
#pragma once

namespace orvane {

enum class MoverStatus {
    // The mover can move windows.
    ready,
    // The mover shortcut must be installed first.
    notInstalled,
    // The list of shortcuts cannot be obtained, so the mover cannot find out.
    unavailable,
};

}  // namespace orvane
