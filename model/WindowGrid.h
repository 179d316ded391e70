// WindowGrid.h: the grid overlay's size, its cells, and the arithmetic of regions of cells.
#pragma once

#include <functional>
#include <optional>

#include "model/Geometry.h"
#include "model/Placement.h"

namespace orvane {

class GridRegion;

// A grid of 1 to 24 columns and 1 to 24 rows laid over an area (a display's usable area).
class WindowGrid {
public:
    // One cell; column 0 is the leftmost, row 0 the top one.
    struct Cell {
        int column = 0;
        int row = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    // One step on the grid; `up` decreases the row, `down` increases it.
    enum class Direction { left, right, up, down };

    static constexpr int minimumSize = 1;
    static constexpr int maximumSize = 24;

    // The store's initial grid: 6 columns, 4 rows.
    [[nodiscard]] static constexpr WindowGrid standard() { return WindowGrid{6, 4}; }

    // A grid of that size; none unless both lie in 1 to 24.
    [[nodiscard]] static std::optional<WindowGrid> make(int columns, int rows);

    [[nodiscard]] constexpr int columns() const { return m_columns; }
    [[nodiscard]] constexpr int rows() const { return m_rows; }

    // 0 <= column < columns and 0 <= row < rows.
    [[nodiscard]] bool contains(Cell cell) const;

    // The region as four fractions: x = c0 / columns, y = r0 / rows, width = (c1 - c0 + 1) /
    // columns, height = (r1 - r0 + 1) / rows; not rounded.
    [[nodiscard]] Placement placement(const GridRegion& region) const;

    // The region's placement laid out in the area; cell edges land on whole points.
    [[nodiscard]] Rect frame(const GridRegion& region, const Rect& area) const;

    // The cell under a point, always inside the grid: points left of or above the grid give
    // column or row 0, points beyond it the last one; a point on a boundary belongs to the
    // cell after it.
    [[nodiscard]] Cell nearestCell(Point point, const Rect& area) const;

    // The cell under a point; none when the point lies outside the whole grid's frame
    // (a point on its right or bottom edge is outside).
    [[nodiscard]] std::optional<Cell> cell(Point point, const Rect& area) const;

    // The region shifted one cell; the same region when either corner would leave the grid.
    [[nodiscard]] GridRegion moving(const GridRegion& region, Direction direction) const;

    // The region with its active cell moved one cell; the same region when that cell would
    // leave the grid.
    [[nodiscard]] GridRegion extending(const GridRegion& region, Direction direction) const;

    friend constexpr bool operator==(const WindowGrid&, const WindowGrid&) = default;

private:
    constexpr WindowGrid(int columns, int rows) : m_columns(columns), m_rows(rows) {}

    int m_columns;
    int m_rows;
};

// A rectangle of cells given by two corners: `anchor`, where the selection started, and
// `active`, the corner that moves when the selection grows (on any side of the anchor).
class GridRegion {
public:
    struct Range {
        int lower = 0;
        int upper = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };

    explicit GridRegion(WindowGrid::Cell cell) : m_anchor(cell), m_active(cell) {}
    GridRegion(WindowGrid::Cell anchor, WindowGrid::Cell active)
        : m_anchor(anchor), m_active(active) {}

    [[nodiscard]] WindowGrid::Cell anchor() const { return m_anchor; }
    [[nodiscard]] WindowGrid::Cell active() const { return m_active; }

    // The closed range from the smaller to the larger of the two corners' columns.
    [[nodiscard]] Range columns() const;
    // Likewise for rows.
    [[nodiscard]] Range rows() const;

    // Over both corners, so two regions covering the same cells from different corners differ.
    friend bool operator==(const GridRegion&, const GridRegion&) = default;

private:
    WindowGrid::Cell m_anchor;
    WindowGrid::Cell m_active;
};

}  // namespace orvane

template <>
struct std::hash<orvane::WindowGrid> {
    std::size_t operator()(const orvane::WindowGrid& g) const noexcept {
        return orvane::hashValues(g.columns(), g.rows());
    }
};

template <>
struct std::hash<orvane::WindowGrid::Cell> {
    std::size_t operator()(const orvane::WindowGrid::Cell& c) const noexcept {
        return orvane::hashValues(c.column, c.row);
    }
};

template <>
struct std::hash<orvane::GridRegion> {
    std::size_t operator()(const orvane::GridRegion& r) const noexcept {
        return orvane::hashValues(r.anchor(), r.active());
    }
};
