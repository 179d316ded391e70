// WindowGrid.cpp: cells, regions and their placements on the grid overlay.
#include "model/WindowGrid.h"

#include <algorithm>

namespace orvane {

// Translates between cells, regions of cells and rectangles inside an area. A region holds two
// corner cells in any order; columns() and rows() sort them into inclusive ranges, which
// placement() turns into fractions and frame() into a rectangle. Hit testing compares points with
// edges computed the same way, so it agrees with the frames of single cells.
std::optional<WindowGrid> WindowGrid::make(int columns, int rows) {
    const auto valid = [](int n) { return n >= minimumSize && n <= maximumSize; };
    if (!valid(columns) || !valid(rows)) {
        return std::nullopt;
    }
    return WindowGrid{columns, rows};
}

bool WindowGrid::contains(Cell cell) const {
    return cell.column >= 0 && cell.column < m_columns && cell.row >= 0 && cell.row < m_rows;
}

Placement WindowGrid::placement(const GridRegion& region) const {
    const auto cols = region.columns();
    const auto rws = region.rows();
    // The counts become doubles so that the divisions below keep their fractions; in integers, 1 /
    // 4 would be 0.
    const double columns = m_columns;
    const double rows = m_rows;
    return Placement{
        Length::fraction(cols.lower / columns),
        Length::fraction(rws.lower / rows),
        Length::fraction((cols.upper - cols.lower + 1) / columns),
        Length::fraction((rws.upper - rws.lower + 1) / rows),
    };
}

Rect WindowGrid::frame(const GridRegion& region, const Rect& area) const {
    return placement(region).frame(area);
}

WindowGrid::Cell WindowGrid::nearestCell(Point point, const Rect& area) const {
    const double columns = m_columns;
    const double rows = m_rows;
    // A point beyond the last right or bottom edge matches no cell in the loops and keeps this
    // last one. A point before the area matches index 0.
    Cell cell{m_columns - 1, m_rows - 1};
    for (int i = 0; i < m_columns; ++i) {
        const Placement one{Length::fraction(i / columns), Length::fraction(0),
                            Length::fraction(1 / columns), Length::fraction(1 / rows)};
        // A point on a shared edge belongs to the later cell: with 4 columns over 0 to 1200, x =
        // 300 gives column 1.
        if (point.x < one.frame(area).maxX()) {
            cell.column = i;
            break;
        }
    }
    for (int j = 0; j < m_rows; ++j) {
        const Placement one{Length::fraction(0), Length::fraction(j / rows),
                            Length::fraction(1 / columns), Length::fraction(1 / rows)};
        if (point.y < one.frame(area).maxY()) {
            cell.row = j;
            break;
        }
    }
    return cell;
}

std::optional<WindowGrid::Cell> WindowGrid::cell(Point point, const Rect& area) const {
    const GridRegion whole{Cell{0, 0}, Cell{m_columns - 1, m_rows - 1}};
    if (!frame(whole, area).contains(point)) {
        return std::nullopt;
    }
    return nearestCell(point, area);
}

namespace {

// The result may lie outside the grid, so callers check it with contains() before using it.
WindowGrid::Cell stepped(WindowGrid::Cell cell, WindowGrid::Direction direction) {
    switch (direction) {
        case WindowGrid::Direction::left:
            --cell.column;
            break;
        case WindowGrid::Direction::right:
            ++cell.column;
            break;
        case WindowGrid::Direction::up:
            --cell.row;
            break;
        case WindowGrid::Direction::down:
            ++cell.row;
            break;
    }
    return cell;
}

}  // namespace

GridRegion WindowGrid::moving(const GridRegion& region, Direction direction) const {
    const Cell anchor = stepped(region.anchor(), direction);
    const Cell active = stepped(region.active(), direction);
    // The two corners bound the region, so if both are inside, all of it is. Otherwise it stays
    // where it is, rather than shrinking at the border.
    if (!contains(anchor) || !contains(active)) {
        return region;
    }
    return GridRegion{anchor, active};
}

GridRegion WindowGrid::extending(const GridRegion& region, Direction direction) const {
    const Cell active = stepped(region.active(), direction);
    if (!contains(active)) {
        return region;
    }
    // The active cell may cross the anchor: with the anchor in column 2, going left from 3 gives
    // columns 2 to 2, then 1 to 2.
    return GridRegion{region.anchor(), active};
}

GridRegion::Range GridRegion::columns() const {
    return {std::min(m_anchor.column, m_active.column), std::max(m_anchor.column, m_active.column)};
}

GridRegion::Range GridRegion::rows() const {
    return {std::min(m_anchor.row, m_active.row), std::max(m_anchor.row, m_active.row)};
}

}  // namespace orvane
