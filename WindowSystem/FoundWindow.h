// FoundWindow.h: what a move step did with one move of the mover's request, as the response's
// "found" number says it.
#pragma once

#include <cstdint>

namespace orvane {

// `notFound` (0): no window of the move's application had the move's frame; `found` (1): the
// window was there and was moved (or tried: where it settled is read back); `madeFloating` (2):
// it was tiled, and the desktop made it floating to give it the frame. Orvane counts every
// value but 0 as found.
enum class FoundWindow : std::uint8_t { notFound = 0, found = 1, madeFloating = 2 };

}  // namespace orvane
