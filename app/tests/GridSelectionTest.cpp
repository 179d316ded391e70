// GridSelectionTest.cpp: the cells a window covers and the text that describes a selection, on
// the standard 6 x 4 grid over the usable area (0, 25, 1440, 875), whose column boundaries lie
// at 240, 480, … and row boundaries at 244, 463, 681, 900.
#include <gtest/gtest.h>

#include "app/tests/QtTesting.h"

#include "app/logic/GridSelection.h"
#include "app/texts/Localization.h"

namespace orvane {
namespace {

using test::q;

// The bottom edge is 25 + 875 = 900. A row is 218.75 high, so the first row boundary, 243.75,
// becomes 244.
const Rect area{0, 25, 1440, 875};
const WindowGrid grid = WindowGrid::standard();

using Cell = WindowGrid::Cell;

// The far edges of a window are exclusive. The cell window ends at 240 + 240 = 480 and 244 + 219 =
// 463, both boundaries, and stays in cell (1, 1); ending at 481 and 464 it reaches (2, 2).
TEST(GridSelectionTest, RegionCoveredByARectangle) {
    const struct {
        const char* what;
        Rect window;
        Cell anchor, active;
    } cases[] = {
        {"the left half", {0, 25, 720, 875}, {0, 0}, {2, 3}},
        {"one cell, ending on its boundaries", {240, 244, 240, 219}, {1, 1}, {1, 1}},
        {"one point past a boundary reaches the next cell", {240, 244, 241, 220}, {1, 1}, {2, 2}},
        {"clipped to the area", {-100, -100, 340, 344}, {0, 0}, {0, 0}},
        {"larger than the area", {-500, -500, 3000, 3000}, {0, 0}, {5, 3}},
        {"exactly one point", {1439, 899, 1, 1}, {5, 3}, {5, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto covered = region(grid, c.window, area);
        ASSERT_TRUE(covered.has_value());
        EXPECT_EQ(covered->anchor(), c.anchor);
        EXPECT_EQ(covered->active(), c.active);
    }
}

TEST(GridSelectionTest, NoRegionForARectangleOffTheAreaOrUnderAPoint) {
    EXPECT_EQ(region(grid, {2000, 25, 500, 500}, area), std::nullopt);
    EXPECT_EQ(region(grid, {0, 900, 500, 500}, area), std::nullopt);  // touches the bottom edge
    // Less than one point of overlap covers no cell, even inside the area. The next window is 300
    // wide, but only 0.5 of it lies left of the edge at 1440.
    EXPECT_EQ(region(grid, {100, 100, 0.5, 300}, area), std::nullopt);
    EXPECT_EQ(region(grid, {1439.5, 100, 300, 300}, area), std::nullopt);
    EXPECT_EQ(region(grid, {100, 100, 300, 0.9}, area), std::nullopt);
}

using GridSummaryTest = test::InEnglish;

TEST_F(GridSummaryTest, SummaryNumbersCellsFromOne) {
    // The anchor lies right of the active cell, yet the text counts upwards: columns 2 and 0 read
    // "1 to 3".
    const GridRegion spanAndRow{Cell{2, 3}, Cell{0, 3}};
    EXPECT_EQ(summary(spanAndRow, grid), q("Columns 1 to 3 of 6, rows 4 of 4"));
    EXPECT_EQ(summary(GridRegion{Cell{5, 0}}, grid), q("Columns 6 of 6, rows 1 of 4"));
    const auto wide = WindowGrid::make(24, 12);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(summary(GridRegion{Cell{9, 10}, Cell{23, 11}}, *wide),
              q("Columns 10 to 24 of 24, rows 11 to 12 of 12"));
    // The region and grid stay the same, so the new text comes from the shared language, read when
    // summary() is called.
    Language::shared().setCode(q("es"));
    EXPECT_EQ(summary(spanAndRow, grid), q("Columnas 1 a 3 de 6, filas 4 de 4"));
}

}  // namespace
}  // namespace orvane
