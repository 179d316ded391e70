// Geometry.h: the rectangle and point types of the layout model, in global top-left points.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "model/Hashing.h"

namespace orvane {

// A point in global screen space: origin at the top-left corner of the main display, y downward.
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle of four doubles. Equality is exact equality of the four numbers; no tolerance is
// used anywhere. Widths and heights are non-negative wherever the program builds rectangles.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] constexpr double minX() const { return x; }
    [[nodiscard]] constexpr double maxX() const { return x + width; }
    [[nodiscard]] constexpr double midX() const { return x + width / 2; }
    [[nodiscard]] constexpr double minY() const { return y; }
    [[nodiscard]] constexpr double maxY() const { return y + height; }
    [[nodiscard]] constexpr double midY() const { return y + height / 2; }

    // The null rectangle: what an intersection of rectangles that do not overlap yields.
    [[nodiscard]] static Rect null() { return {INFINITY, INFINITY, 0, 0}; }
    [[nodiscard]] bool isNull() const { return std::isinf(x) && std::isinf(y); }

    // The overlap of two rectangles, or the null rectangle when they do not overlap.
    [[nodiscard]] Rect intersection(const Rect& other) const {
        if (isNull() || other.isNull()) {
            return null();
        }
        const double left = std::max(minX(), other.minX());
        const double right = std::min(maxX(), other.maxX());
        const double top = std::max(minY(), other.minY());
        const double bottom = std::min(maxY(), other.maxY());
        if (right <= left || bottom <= top) {
            return null();
        }
        return {left, top, right - left, bottom - top};
    }

    // Whether the two rectangles share an area larger than zero.
    [[nodiscard]] bool intersects(const Rect& other) const { return !intersection(other).isNull(); }

    // Area of the rectangle; zero for the null rectangle.
    [[nodiscard]] double area() const { return isNull() ? 0 : width * height; }

    // Moves each edge inwards by dx horizontally and dy vertically; the null rectangle when the
    // width or height would become negative.
    [[nodiscard]] Rect insetBy(double dx, double dy) const {
        if (isNull() || width - 2 * dx < 0 || height - 2 * dy < 0) {
            return null();
        }
        return {x + dx, y + dy, width - 2 * dx, height - 2 * dy};
    }

    // Containment of a point: minX <= x < maxX and minY <= y < maxY.
    [[nodiscard]] bool contains(Point p) const {
        return !isNull() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The edge rounding R(v) = round(round(v * 1e6) / 1e6), halves away from zero: the first step
// removes floating-point noise below a millionth, the second gives whole points.
[[nodiscard]] inline double roundedEdge(double v) {
    return std::round(std::round(v * 1'000'000.0) / 1'000'000.0);
}

}  // namespace orvane

template <>
struct std::hash<orvane::Point> {
    std::size_t operator()(const orvane::Point& p) const noexcept {
        return orvane::hashValues(p.x, p.y);
    }
};

template <>
struct std::hash<orvane::Rect> {
    std::size_t operator()(const orvane::Rect& r) const noexcept {
        return orvane::hashValues(r.x, r.y, r.width, r.height);
    }
};
