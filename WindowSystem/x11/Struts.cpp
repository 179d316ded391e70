// Struts.cpp: reading struts and cutting them from a monitor.
#include "WindowSystem/x11/Struts.h"

#include <algorithm>

namespace orvane::x11 {
namespace {

// Whether the inclusive pixel range [start, end] overlaps [low, high).
bool overlaps(std::uint32_t start, std::uint32_t end, double low, double high) {
    // The end counts as covered but `high` does not: for a monitor from 1920 to 3840, a range of 0
    // to 1919 misses it and one of 0 to 1920 touches it. A reversed range overlaps nothing.
    return start <= end && static_cast<double>(start) < high && static_cast<double>(end) >= low;
}

}  // namespace

std::optional<Strut> Strut::fromPartial(const std::vector<std::uint32_t>& v) {
    if (v.size() != 12) {
        return std::nullopt;
    }
    return Strut{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]};
}

std::optional<Strut> Strut::fromFull(const std::vector<std::uint32_t>& v, std::uint32_t rootWidth,
                                     std::uint32_t rootHeight) {
    // A zero root size is refused because the inclusive ends below subtract one from it, which
    // would wrap to 0xFFFFFFFF.
    if (v.size() != 4 || rootWidth == 0 || rootHeight == 0) {
        return std::nullopt;
    }
    return Strut{v[0], v[1],           v[2], v[3],          0, rootHeight - 1,
                 0,    rootHeight - 1, 0,    rootWidth - 1, 0, rootWidth - 1};
}

Rect usableArea(const Rect& monitor, const std::vector<Strut>& struts, double rootWidth,
                double rootHeight) {
    double left = monitor.minX();
    double right = monitor.maxX();
    double top = monitor.minY();
    double bottom = monitor.maxY();
    // Each test uses the monitor's own edges and each cut keeps the tightest edge so far, so the
    // order of the struts does not matter. With a root 3840 wide and a monitor from 1920 to 3840,
    // a left strut of 1970 moves its left edge to 1970, while a right strut of 50 cuts at 3790 and
    // leaves the other monitor, ending at 1920, alone.
    for (const Strut& s : struts) {
        if (s.left > 0 && monitor.minX() < s.left &&
            overlaps(s.leftStartY, s.leftEndY, monitor.minY(), monitor.maxY())) {
            left = std::max(left, static_cast<double>(s.left));
        }
        if (s.right > 0 && monitor.maxX() > rootWidth - s.right &&
            overlaps(s.rightStartY, s.rightEndY, monitor.minY(), monitor.maxY())) {
            right = std::min(right, rootWidth - s.right);
        }
        if (s.top > 0 && monitor.minY() < s.top &&
            overlaps(s.topStartX, s.topEndX, monitor.minX(), monitor.maxX())) {
            top = std::max(top, static_cast<double>(s.top));
        }
        if (s.bottom > 0 && monitor.maxY() > rootHeight - s.bottom &&
            overlaps(s.bottomStartX, s.bottomEndX, monitor.minX(), monitor.maxX())) {
            bottom = std::min(bottom, rootHeight - s.bottom);
        }
    }
    // Left and top are clamped first, since right and bottom are then raised to meet them; that
    // keeps both sizes from going negative. On a monitor 1920 wide, struts of 2000 left and 100
    // right give left 1920 and right 1820, raised to 1920: width zero.
    left = std::min(left, monitor.maxX());
    top = std::min(top, monitor.maxY());
    right = std::max(right, left);
    bottom = std::max(bottom, top);
    return {left, top, right - left, bottom - top};
}

Rect keptInWorkArea(const Rect& usable, const Rect& workArea) {
    const double left = std::max(usable.minX(), workArea.minX());
    const double top = std::max(usable.minY(), workArea.minY());
    const double right = std::min(usable.maxX(), workArea.maxX());
    const double bottom = std::min(usable.maxY(), workArea.maxY());
    // Rectangles that only touch count as empty too, and then the work area is ignored.
    if (right <= left || bottom <= top) {
        return usable;
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace orvane::x11
