// WindowMover.h: the service that moves windows of other applications.
#pragma once

#include <expected>
#include <functional>
#include <variant>
#include <vector>

#include "model/MoverAnswer.h"
#include "model/MoverError.h"
#include "model/MoverStatus.h"
#include "model/SystemError.h"
#include "model/WindowMove.h"

namespace orvane {

// A failed mover operation: one of the mover's own errors, or another error that passed
// through unchanged (a failed launch, a read error, an error opening a file).
using MoverFailure = std::variant<MoverError, SystemError>;

// All three operations are asynchronous: they return at once and call their completion later,
// exactly once, on the mover's own worker thread (never on the caller's thread). Callers that
// live on the main thread hop back to it themselves. Operations run one at a time in the order
// they were called.
class WindowMover {
public:
    using StatusCompletion = std::function<void(MoverStatus)>;
    using Completion = std::function<void(std::expected<void, MoverFailure>)>;
    using MoveCompletion = std::function<void(std::expected<MoverAnswer, MoverFailure>)>;

    virtual ~WindowMover() = default;

    // Whether moves can be carried out now, the mover shortcut must be installed first, or this
    // cannot be found out.
    virtual void status(StatusCompletion done) = 0;

    // Puts the mover shortcut in place; failure carries the reason.
    virtual void install(Completion done) = 0;

    // Success means the mover shortcut reported every move as done, with what it said of how
    // (MoverAnswer); callers never take the window's final frame from this call but read the
    // window back.
    virtual void move(std::vector<WindowMove> moves, MoveCompletion done) = 0;

    // A hint that a move is likely to follow in a moment: a mover may start getting ready for it
    // now, while the caller works out what to move, so that the move waits less. Nothing comes
    // of it on its own, and it may be given without a move following. This one ignores it.
    virtual void prepare() {}
};

}  // namespace orvane
