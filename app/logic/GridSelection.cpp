// GridSelection.cpp: the cells a window covers on the grid, and the text of a selection.
#include "app/logic/GridSelection.h"

#include "app/texts/Localization.h"

namespace orvane {

std::optional<GridRegion> region(const WindowGrid& grid, const Rect& covering, const Rect& area) {
    const Rect m = covering.intersection(area);
    if (m.isNull() || m.width < 1 || m.height < 1) {
        return std::nullopt;
    }
    // The far corner is taken one point inside, so that a rectangle ending exactly on a cell
    // boundary does not reach into the next cell.
    return GridRegion{grid.nearestCell(Point{m.minX(), m.minY()}, area),
                      grid.nearestCell(Point{m.maxX() - 1, m.maxY() - 1}, area)};
}

namespace {

// A range numbered from 1 for the user: "4", or "grid.span" of its ends.
QString rangeText(GridRegion::Range range) {
    if (range.lower == range.upper) {
        return QString::number(range.lower + 1);
    }
    return tr("grid.span", range.lower + 1, range.upper + 1);
}

}  // namespace

QString summary(const GridRegion& region, const WindowGrid& grid) {
    return tr("grid.selection", rangeText(region.columns()), grid.columns(),
              rangeText(region.rows()), grid.rows());
}

}  // namespace orvane
