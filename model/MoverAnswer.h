// MoverAnswer.h: what the mover tells of the moves it carried out, beyond their success.
#pragma once

#include <cstdint>
#include <set>

namespace orvane {

// `madeFloating`: the windows (their WindowSnapshot numbers) that the desktop placed only after
// making them floating, because a tiled window takes no position of its own (sway). Empty where
// every window is placed as it is.
struct MoverAnswer {
    std::set<std::uint32_t> madeFloating;

    friend bool operator==(const MoverAnswer&, const MoverAnswer&) = default;
};

}  // namespace orvane
