// MoverCalls.h: a window mover's asynchronous operations called and waited for, for tests.
#pragma once

#include <expected>
#include <future>
#include <vector>

#include "model/WindowMover.h"

namespace orvane::testing {

using InstallResult = std::expected<void, MoverFailure>;
using MoveResult = std::expected<MoverAnswer, MoverFailure>;

inline MoverStatus statusNow(WindowMover& mover) {
    std::promise<MoverStatus> promise;
    auto result = promise.get_future();
    // The callback refers to the local promise, so this function must not return before it has
    // run; the mover may call it from a thread of its own.
    mover.status([&promise](MoverStatus s) { promise.set_value(s); });
    // get() blocks until the callback has set the value, and without end if it is not called.
    return result.get();
}

inline InstallResult installNow(WindowMover& mover) {
    std::promise<InstallResult> promise;
    auto result = promise.get_future();
    mover.install([&promise](InstallResult r) { promise.set_value(std::move(r)); });
    return result.get();
}

inline MoveResult moveNow(WindowMover& mover, std::vector<WindowMove> moves) {
    std::promise<MoveResult> promise;
    auto result = promise.get_future();
    mover.move(std::move(moves), [&promise](MoveResult r) { promise.set_value(std::move(r)); });
    return result.get();
}

// The error comes wrapped in std::unexpected, so it compares directly with both an InstallResult
// and a MoveResult.
inline std::unexpected<MoverFailure> moverError(MoverError error) {
    return std::unexpected(MoverFailure(std::move(error)));
}

}  // namespace orvane::testing
