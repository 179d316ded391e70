// SwayMoveStep.h: the move step of the mover stand-in on sway: one window to one frame.
#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "WindowSystem/FoundWindow.h"
#include "WindowSystem/RequestedMove.h"

#include "WindowSystem/sway/SwayConnection.h"
#include "model/Geometry.h"
#include "model/SystemError.h"

namespace orvane::sway {

// How long sway and the client may take to carry out a move before the step stops waiting,
// and how long after the frame last changed it waits for more (a client that answers late, or
// settles on a size of its own).
inline constexpr std::chrono::milliseconds firstAnswer{1000};
inline constexpr std::chrono::milliseconds quietAfterAnswer{100};

// The mark a tiled window gets when a move makes it floating: it names the container and the
// tiled frame it left, so that a later move back to exactly that frame (an undo) tiles it
// again. sway hides marks that begin with "_" from title bars.
[[nodiscard]] std::string tiledMark(std::uint32_t id, const Rect& tiledFrame);

// Moves the window of application `app` whose frame (SwayWindow::frame) is exactly `window` so
// that its frame becomes `target`, and waits until the frame has stopped changing. A floating
// window gets `resize set width W px height H px, move absolute position X Y` (resize first: sway
// centres a resized window). A tiled window cannot take a position: it is made floating first and
// marked with tiledMark(); a floating window with such a mark whose target is that tiled frame gets
// `floating disable` instead. A fullscreen window leaves fullscreen first. A window sway holds to
// its minimum floating size (75 x 50 unless configured) ends elsewhere than the target; the caller
// reads the frame back.
//
// Returns whether the window was found (and so moved or tried): `madeFloating` when it was tiled
// and made floating to take the target; a SystemError when sway does not answer or refuses a
// command.
[[nodiscard]] std::expected<FoundWindow, SystemError> moveWindow(SwayConnection& sway,
                                                                 std::string_view app,
                                                                 const Rect& window,
                                                                 const Rect& target);

// Carries out `moves` in order on the sway that $SWAYSOCK names, each as moveWindow() does.
// Whether each move's window was found (a command sway refused counts as found: the window was
// there), or an error text when sway cannot be reached or stops answering.
[[nodiscard]] std::expected<std::vector<FoundWindow>, std::string> moveWindows(
    const std::vector<RequestedMove>& moves);

}  // namespace orvane::sway
