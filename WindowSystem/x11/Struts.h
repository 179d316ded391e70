// Struts.h: the space dock windows reserve at the screen's edges, and what it leaves of a monitor.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Geometry.h"

namespace orvane::x11 {

// One window's reservation, as _NET_WM_STRUT_PARTIAL gives it: "the width of the area at each
// edge of the screen which cannot be used", measured from the edges of the root window, and
// for each edge the first and last row or column (inclusive) along that edge it covers.
struct Strut {
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
    std::uint32_t leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
    std::uint32_t topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;

    // A _NET_WM_STRUT_PARTIAL value; none unless it has twelve CARDINALs.
    [[nodiscard]] static std::optional<Strut> fromPartial(const std::vector<std::uint32_t>& values);
    // An older _NET_WM_STRUT value (left, right, top, bottom), which covers each edge whole on a
    // root window of the given size; none unless it has four CARDINALs.
    [[nodiscard]] static std::optional<Strut> fromFull(const std::vector<std::uint32_t>& values,
                                                       std::uint32_t rootWidth,
                                                       std::uint32_t rootHeight);

    friend bool operator==(const Strut&, const Strut&) = default;
};

// What `monitor` keeps when every strut that reaches into it is taken away, on a root window
// `rootWidth` x `rootHeight`. A strut counts for a monitor only where its band and its range
// along the edge both overlap the monitor, so a dock on one monitor leaves the others whole.
// Never wider or higher than the monitor; zero width or height when struts cover it all.
[[nodiscard]] Rect usableArea(const Rect& monitor, const std::vector<Strut>& struts,
                              double rootWidth, double rootHeight);

// The usable area of the one monitor of a desktop: `usable` (what the struts leave) cut to the
// window manager's work area (_NET_WORKAREA of the current desktop) where that is smaller, as
// under KWin, whose panels' reservations the work area counts more closely than their struts
// do. `usable` as it is when the work area would leave nothing of it. With several monitors
// the work area (one rectangle spanning all of them) says nothing about each one, so callers
// keep the struts' areas there.
[[nodiscard]] Rect keptInWorkArea(const Rect& usable, const Rect& workArea);

}  // namespace orvane::x11
