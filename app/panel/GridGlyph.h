// GridGlyph.h: the panel's miniature of the grid, beside its Grid row.
#pragma once

#include "app/canvas/GridCanvas.h"
#include "app/canvas/GridScene.h"

namespace orvane::GridGlyph {

// The standard 6 × 4 grid in the card style over the area (0, 0, 16, 10), with its left half
// (0, 0, 8, 10) as the landing frame; no selection, window or label.
[[nodiscard]] GridScene scene();

// A canvas of that scene without a pen (clicks pass through to the row), hidden from
// accessibility.
[[nodiscard]] GridCanvas* make(QWidget* parent = nullptr);

}  // namespace orvane::GridGlyph
