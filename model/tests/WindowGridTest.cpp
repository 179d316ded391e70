// Grid sizes, regions, placements, the cell under a point, and keyboard moves.
#include <gtest/gtest.h>

#include "model/WindowGrid.h"

namespace orvane {
namespace {

using Cell = WindowGrid::Cell;
using Direction = WindowGrid::Direction;

// Six columns by four rows, so in the 1440 by 875 area below a cell is 240 wide and 218.75 tall.
// The fractional height is what makes the rounding checks meaningful.
const WindowGrid grid = WindowGrid::standard();
const Rect area{0, 25, 1440, 875};

TEST(WindowGrid, SizesAreOneToTwentyFour) {
    // Both ends of the range 1 to 24 are tested for columns and rows, together with the values
    // just outside it and a negative count.
    for (auto [columns, rows, valid] : std::vector<std::tuple<int, int, bool>>{{0, 4, false},
                                                                               {25, 4, false},
                                                                               {6, 0, false},
                                                                               {6, 25, false},
                                                                               {1, 1, true},
                                                                               {24, 24, true},
                                                                               {-1, 3, false}}) {
        EXPECT_EQ(WindowGrid::make(columns, rows).has_value(), valid) << columns << "x" << rows;
    }
    EXPECT_EQ(grid.columns(), 6);
    EXPECT_EQ(grid.rows(), 4);
}

TEST(WindowGrid, RegionPlacementAndFrame) {
    const GridRegion single{Cell{0, 0}};
    EXPECT_EQ(grid.placement(single),
              (Placement{Length::fraction(0), Length::fraction(0), Length::fraction(1.0 / 6),
                         Length::fraction(0.25)}));
    // The lower edge lies at 25 + 218.75 = 243.75 and rounds to 244, so the height is 244 - 25 =
    // 219.
    EXPECT_EQ(grid.frame(single, area), (Rect{0, 25, 240, 219}));

    // The anchor is the lower right corner here. The ranges still come out in ascending order, but
    // equality compares the corners themselves, so the same cells with swapped corners are a
    // different region.
    const GridRegion reversed{Cell{4, 3}, Cell{1, 0}};
    EXPECT_EQ(reversed.columns(), (GridRegion::Range{1, 4}));
    EXPECT_EQ(reversed.rows(), (GridRegion::Range{0, 3}));
    EXPECT_EQ(grid.placement(reversed),
              (Placement{Length::fraction(1.0 / 6), Length::fraction(0), Length::fraction(4.0 / 6),
                         Length::fraction(1)}));
    EXPECT_NE(reversed, (GridRegion{Cell{1, 0}, Cell{4, 3}}));
    // Neighbouring cells share their rounded edges exactly.
    EXPECT_EQ(grid.frame(GridRegion{Cell{0, 1}}, area).maxY(),
              grid.frame(GridRegion{Cell{0, 2}}, area).minY());
}

TEST(WindowGrid, CellUnderAPoint) {
    struct Case {
        Point point;
        Cell nearest;
        std::optional<Cell> inside;
    };
    // Cells begin at the rounded edge: y = 243.9 is still row 0 although the exact edge is 243.75,
    // and y = 244 is row 1. The right and bottom edges of the area (1440 and 900) are outside,
    // where cell() gives nothing while nearestCell() clamps to the closest cell.
    const std::vector<Case> cases{
        {{239.9, 30}, {0, 0}, Cell{0, 0}},  {{240, 30}, {1, 0}, Cell{1, 0}},
        {{-50, 30}, {0, 0}, std::nullopt},  {{5000, 30}, {5, 0}, std::nullopt},
        {{0, 25}, {0, 0}, Cell{0, 0}},      {{1440, 500}, {5, 2}, std::nullopt},
        {{700, 900}, {2, 3}, std::nullopt}, {{700, 243.9}, {2, 0}, Cell{2, 0}},
        {{700, 244}, {2, 1}, Cell{2, 1}},   {{700, 899.5}, {2, 3}, Cell{2, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.nearestCell(c.point, area), c.nearest) << c.point.x << "," << c.point.y;
        EXPECT_EQ(grid.cell(c.point, area), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(WindowGrid, MovingKeepsTheRegionInsideTheGrid) {
    const GridRegion rightEdge{Cell{4, 1}, Cell{5, 2}};
    // Column 5 is the last one, so a move right returns the region unchanged instead of shrinking
    // it.
    EXPECT_EQ(grid.moving(rightEdge, Direction::right), rightEdge);
    EXPECT_EQ(grid.moving(rightEdge, Direction::left), (GridRegion{Cell{3, 1}, Cell{4, 2}}));
    EXPECT_EQ(grid.moving(rightEdge, Direction::up), (GridRegion{Cell{4, 0}, Cell{5, 1}}));
    EXPECT_EQ(grid.moving(GridRegion{Cell{0, 3}}, Direction::down), (GridRegion{Cell{0, 3}}));
}

TEST(WindowGrid, ExtendingMovesOnlyTheActiveCorner) {
    const GridRegion origin{Cell{0, 0}};
    EXPECT_EQ(grid.extending(origin, Direction::up), origin);
    EXPECT_EQ(grid.extending(origin, Direction::left), origin);
    GridRegion grown = origin;
    // Three steps take the active corner from column 0 to column 3 while the anchor stays put.
    for (int i = 0; i < 3; ++i) {
        grown = grid.extending(grown, Direction::right);
    }
    EXPECT_EQ(grown.columns(), (GridRegion::Range{0, 3}));
    EXPECT_EQ(grown.anchor(), (Cell{0, 0}));
    // The active corner crosses the anchor: the same key shrinks, then grows the other side.
    GridRegion crossing{Cell{2, 0}, Cell{3, 0}};
    // The first step puts the active corner on the anchor's column 2, leaving one column. The
    // second takes it to column 1, giving the range 1 to 2.
    crossing = grid.extending(crossing, Direction::left);
    crossing = grid.extending(crossing, Direction::left);
    EXPECT_EQ(crossing.columns(), (GridRegion::Range{1, 2}));
    EXPECT_EQ(crossing.active(), (Cell{1, 0}));
}

}  // namespace
}  // namespace orvane
