// GridCanvasStyle.h: the two looks of the grid drawing.
#pragma once

namespace orvane {

// `overlay`: translucent over a display, with strong lines and a bordered landing frame.
// `card`: a small rounded miniature in the theme's colours (the panel's glyph, the editors).
enum class GridCanvasStyle { overlay, card };

}  // namespace orvane
