// LayoutPlanner.cpp: target frames for actions, with spacing, repeated sizes and display order.
#include "model/LayoutPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane::LayoutPlanner {

namespace {

// The gaps that one spacing asks for on one usable area. `leading` + `trailing` = points, so
// two windows sharing a planned edge end up exactly `points` apart; with an odd gap the window
// on the right (or below) gives up the larger half.
struct Insets {
    // Gap at the area's own edges; 0 when the spacing leaves screen edges out.
    double edge;
    // Added to a left or top edge; with 5 points this is 3 and `trailing`, taken off a right or
    // bottom edge, is 2.
    double leading;
    double trailing;
    Rect area;  // the usable area with its four edges rounded
};

// Rounds the edges and derives the size from them, so the far edges are whole points too. An area
// from 0.4 with width 100.2 runs from 0 to 101; rounding the width by itself would give 100 and
// lose the edge at 101.
std::expected<Insets, PlanningError> makeInsets(const Spacing& spacing, const Rect& area) {
    if (spacing.points < 0) {
        return std::unexpected(PlanningError::invalidMeasure);
    }
    const double points = spacing.points;
    const double left = roundedEdge(area.minX());
    const double top = roundedEdge(area.minY());
    return Insets{
        spacing.includesScreenEdges ? points : 0.0,
        std::ceil(points / 2),
        std::floor(points / 2),
        Rect{left, top, roundedEdge(area.maxX()) - left, roundedEdge(area.maxY()) - top},
    };
}

// The finite test is needed beside the size test: NaN compares false with 1 and would pass. It
// also turns away the null rectangle, whose origin is infinite.
std::expected<Rect, PlanningError> validated(const Rect& r) {
    const bool finite = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
                        std::isfinite(r.height);
    if (!finite || r.width < 1 || r.height < 1) {
        return std::unexpected(PlanningError::invalidMeasure);
    }
    return r;
}

// Keeps a rectangle inside an area without moving it more than needed.
Rect fitted(const Rect& r, const Rect& area) {
    // The size is cut first; a rectangle wider than the area would otherwise have no position that
    // satisfies both limits below.
    const double width = std::min(r.width, area.width);
    const double height = std::min(r.height, area.height);
    const double x = std::min(std::max(r.minX(), area.minX()), area.maxX() - width);
    const double y = std::min(std::max(r.minY(), area.minY()), area.maxY() - height);
    return {x, y, width, height};
}

// Applies the spacing to a planned rectangle. Only edges lying exactly on the usable area's
// edge get the screen-edge gap; every other edge is treated as facing a neighbour.
std::expected<Rect, PlanningError> spaced(const Rect& r, const Rect& usable,
                                          const Spacing& spacing) {
    const auto insets = makeInsets(spacing, usable);
    if (!insets) {
        return std::unexpected(insets.error());
    }
    const Rect& a = insets->area;
    // The comparison is exact, so a planned edge a fraction off the rounded area edge counts as
    // facing a neighbour. With 10 points and screen edges included, the halves of an area from 0
    // to 1000 become 10 to 495 and 505 to 990, again 10 apart.
    const double left = r.minX() == a.minX() ? a.minX() + insets->edge : r.minX() + insets->leading;
    const double top = r.minY() == a.minY() ? a.minY() + insets->edge : r.minY() + insets->leading;
    const double right =
        r.maxX() == a.maxX() ? a.maxX() - insets->edge : r.maxX() - insets->trailing;
    const double bottom =
        r.maxY() == a.maxY() ? a.maxY() - insets->edge : r.maxY() - insets->trailing;
    // What remains inside the screen-edge gap. It must keep at least one point each way, or
    // fitted() would have nowhere to put the window.
    const Rect inner = a.insetBy(insets->edge, insets->edge);
    if (right - left < 1 || bottom - top < 1 || inner.isNull() || inner.width < 1 ||
        inner.height < 1) {
        return std::unexpected(PlanningError::spacingDoesNotFit);
    }
    // Needed for planned edges that lie inside the screen-edge gap: a left edge at 3 moves to 8
    // with a leading gap of 5, and is then pushed to 10 when the edge gap is 10.
    return fitted(Rect{left, top, right - left, bottom - top}, inner);
}

// The inverse of spaced(): which unspaced rectangle a spaced window frame came from. A window
// anywhere between the area's edge and its spaced position counts as touching that edge.
std::expected<Rect, PlanningError> unspaced(const Rect& w, const Rect& usable,
                                            const Spacing& spacing) {
    const auto insets = makeInsets(spacing, usable);
    if (!insets) {
        return std::unexpected(insets.error());
    }
    const Rect& a = insets->area;
    const double e = insets->edge;
    // Both ends count. With 10 points on an area from 0 to 1000, a window from 10 to 495 gives
    // back 0 to 500: 10 is still within the left gap, while 495 is far from the right one and only
    // gets its 5 trailing points back. With no edge gap, only an exact match touches the edge.
    const auto within = [](double v, double lo, double hi) { return lo <= v && v <= hi; };
    const double left =
        within(w.minX(), a.minX(), a.minX() + e) ? a.minX() : w.minX() - insets->leading;
    const double top =
        within(w.minY(), a.minY(), a.minY() + e) ? a.minY() : w.minY() - insets->leading;
    const double right =
        within(w.maxX(), a.maxX() - e, a.maxX()) ? a.maxX() : w.maxX() + insets->trailing;
    const double bottom =
        within(w.maxY(), a.maxY() - e, a.maxY()) ? a.maxY() : w.maxY() + insets->trailing;
    return Rect{left, top, right - left, bottom - top};
}

// The display after or before `current`, ordered by frame midX, then midY, then id; wraps.
std::expected<Display, PlanningError> neighbor(const Display& current,
                                               const std::vector<Display>& displays,
                                               DisplayDirection direction) {
    if (displays.size() < 2) {
        return std::unexpected(PlanningError::noOtherDisplay);
    }
    std::vector<Display> sorted = displays;
    // The id settles displays with the same centre, so the order does not depend on how the list
    // was delivered.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Display& a, const Display& b) {
        if (a.frame.midX() != b.frame.midX()) {
            return a.frame.midX() < b.frame.midX();
        }
        if (a.frame.midY() != b.frame.midY()) {
            return a.frame.midY() < b.frame.midY();
        }
        return a.id < b.id;
    });
    // Compares whole displays, so `current` has to be an unchanged copy of an entry in the list.
    const auto found = std::find(sorted.begin(), sorted.end(), current);
    const auto index = static_cast<std::size_t>(found - sorted.begin());
    const std::size_t count = sorted.size();
    // Adding `count` before subtracting keeps the unsigned index from going below zero: with three
    // displays, previous from 0 is (0 + 2) % 3 = 2.
    const std::size_t next =
        direction == DisplayDirection::next ? (index + 1) % count : (index + count - 1) % count;
    return sorted[next];
}

// In the order repeated presses walk through; resized() wraps from the last entry to the first.
constexpr std::array<double, 3> sizeCycle{1.0 / 2, 2.0 / 3, 1.0 / 3};

struct Span {
    Length position;
    Length length;
};

// The alternate size along one axis for a repeated press: the placement runs from a to b in
// a rectangle at the origin whose length is `total`. Only a placement touching exactly one
// end is resized; it stays attached to that end.
std::optional<Span> resized(double a, double b, double total, int step) {
    const bool touchesStart = a == 0;
    const bool touchesEnd = b == roundedEdge(total);
    // Touching both ends (full length) or neither (a middle column) leaves no single end to stay
    // attached to.
    if (touchesStart == touchesEnd) {
        return std::nullopt;
    }
    // Finds the cycle entry nearest to the current size; on a tie the earlier one stays. A quarter
    // is nearest to 1/3, so its first repeat gives 1/2.
    const double size = (b - a) / total;
    std::size_t i = 0;
    if (std::abs(sizeCycle[1] - size) < std::abs(sizeCycle[0] - size)) {
        i = 1;
    }
    if (std::abs(sizeCycle[2] - size) < std::abs(sizeCycle[i] - size)) {
        i = 2;
    }
    const double n = sizeCycle[(i + static_cast<std::size_t>(step)) % 3];
    // A placement at the far end moves its start as it grows: a right half at step 1 becomes 2/3
    // long from 1/3, still ending at the edge.
    return Span{touchesStart ? Length::fraction(0) : Length::fraction(1 - n), Length::fraction(n)};
}

std::expected<Rect, PlanningError> place(Placement p, const Rect& usable, const Spacing& spacing,
                                         int step) {
    // Step 0 and every third repeat use the placement unchanged, which is how the cycle returns to
    // the layout's own size.
    const int s = step % 3;
    if (s >= 1) {
        // Measured at the origin because resized() tests the start against 0, wherever the display
        // lies.
        const Rect r0 = p.frame(Rect{0, 0, usable.width, usable.height});
        // The width goes first and the height changes only if the width cannot: a left half or a
        // corner cycles its width, a top half its height. `p` is a copy, so the caller's placement
        // is untouched.
        if (auto x = resized(r0.minX(), r0.maxX(), usable.width, s)) {
            p.x = x->position;
            p.width = x->length;
        } else if (auto y = resized(r0.minY(), r0.maxY(), usable.height, s)) {
            p.y = y->position;
            p.height = y->length;
        }
    }
    const auto r = validated(p.frame(usable));
    if (!r) {
        return r;
    }
    return spaced(*r, usable, spacing);
}

// Keeps the window's size unless it exceeds the area, and applies no spacing. Only the position is
// rounded: 301 wide in an area from 0 to 1000 starts at 349.5, rounded to 350.
Rect centered(const Rect& window, const Rect& usable) {
    const double w = std::min(window.width, usable.width);
    const double h = std::min(window.height, usable.height);
    return {std::round(usable.midX() - w * 0.5), std::round(usable.midY() - h * 0.5), w, h};
}

std::expected<Rect, PlanningError> moved(const Rect& window, const Display& current,
                                         const std::vector<Display>& displays,
                                         const Spacing& spacing, DisplayDirection direction) {
    const auto target = neighbor(current, displays, direction);
    if (!target) {
        return std::unexpected(target.error());
    }
    const Rect& u0 = current.usableFrame;
    if (const auto w = validated(window); !w) {
        return w;
    }
    // The gaps come off before the fractions are taken; otherwise they would scale with the
    // display. A window from 10 to 495 counts as half of 1000, not 0.485, and on an area 1600 wide
    // it takes 800 before the same spacing is applied again.
    const auto u = unspaced(window, u0, spacing);
    if (!u) {
        return u;
    }
    const Placement relative{
        Length::fraction((u->minX() - u0.minX()) / u0.width),
        Length::fraction((u->minY() - u0.minY()) / u0.height),
        Length::fraction(u->width / u0.width),
        Length::fraction(u->height / u0.height),
    };
    // Checked again because a small window can fall below one point on a smaller display.
    const auto r = validated(relative.frame(target->usableFrame));
    if (!r) {
        return r;
    }
    return spaced(*r, target->usableFrame, spacing);
}

}  // namespace

std::optional<Display> display(const Rect& rect, const std::vector<Display>& displays) {
    if (displays.empty()) {
        return std::nullopt;
    }
    // Starting from 0 with a strict comparison means a display without overlap is never chosen
    // here, and equal overlaps go to the earlier display.
    double largest = 0;
    const Display* best = nullptr;
    for (const auto& d : displays) {
        const double area = d.frame.intersection(rect).area();
        if (area > largest) {
            largest = area;
            best = &d;
        }
    }
    if (best) {
        return *best;
    }
    // Distance from the rectangle's centre to the nearest point of the display, 0 on an axis where
    // the centre lies within it. A centre at x 1200 beside a display from 0 to 1000, level with
    // it, is 200 away.
    const auto distance = [&](const Display& d) {
        const double dx =
            std::max({d.frame.minX() - rect.midX(), rect.midX() - d.frame.maxX(), 0.0});
        const double dy =
            std::max({d.frame.minY() - rect.midY(), rect.midY() - d.frame.maxY(), 0.0});
        return std::sqrt(dx * dx + dy * dy);
    };
    best = &displays.front();
    double nearest = distance(*best);
    for (const auto& d : displays) {
        if (const double dist = distance(d); dist < nearest) {
            nearest = dist;
            best = &d;
        }
    }
    return *best;
}

// The window's position picks the display for every action. `step` matters only to a placement;
// moving and centring ignore it.
std::expected<Rect, PlanningError> frame(const WindowAction& action, const Rect& window,
                                         const std::vector<Display>& displays,
                                         const Spacing& spacing, int step) {
    const auto d = display(window, displays);
    if (!d) {
        return std::unexpected(PlanningError::noDisplay);
    }
    const Rect& usable = d->usableFrame;
    if (const auto* p = std::get_if<WindowAction::Place>(&action.value)) {
        return place(p->placement, usable, spacing, step);
    }
    if (const auto* m = std::get_if<WindowAction::MoveToDisplay>(&action.value)) {
        return moved(window, *d, displays, spacing, m->direction);
    }
    return centered(window, usable);
}

// The same result as place() at step 0, but on a display the caller names, so no window is needed.
std::expected<Rect, PlanningError> framePlacing(const Placement& placement, const Display& display,
                                                const Spacing& spacing) {
    const auto r = validated(placement.frame(display.usableFrame));
    if (!r) {
        return r;
    }
    return spaced(*r, display.usableFrame, spacing);
}

// Runs the planning backwards, from a window's frame to the placement that would produce it. Of
// `units` only the kind of each length is used, fraction or points; its numbers are ignored.
std::expected<Placement, PlanningError> placement(const Rect& window,
                                                  const std::vector<Display>& displays,
                                                  const Spacing& spacing, const Placement& units) {
    const auto d = display(window, displays);
    if (!d) {
        return std::unexpected(PlanningError::noDisplay);
    }
    const Rect& u0 = d->usableFrame;
    if (const auto w = validated(window); !w) {
        return std::unexpected(w.error());
    }
    const auto u = unspaced(window, u0, spacing);
    if (!u) {
        return std::unexpected(u.error());
    }
    // Offsets count from the usable area's corner, not from the global origin. An unspaced width
    // of 500 on an area 1000 wide gives the fraction 0.5 or 500 points.
    const auto field = [](const Length& unit, double offset, double reference) {
        return unit.isFraction() ? Length::fraction(offset / reference) : Length::points(offset);
    };
    return Placement{
        field(units.x, u->minX() - u0.minX(), u0.width),
        field(units.y, u->minY() - u0.minY(), u0.height),
        field(units.width, u->width, u0.width),
        field(units.height, u->height, u0.height),
    };
}

}  // namespace orvane::LayoutPlanner
