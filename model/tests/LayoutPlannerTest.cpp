// Target frames, spacing, repeated sizes, display order, capture, and the failure order.
#include <gtest/gtest.h>

#include <limits>

#include "model/LayoutPlanner.h"

namespace orvane {
namespace {

// The usable area begins 25 points below the top of the display, so a full-height frame on A is y
// 25, height 875. B starts where A ends, at x 1440, and is usable as a whole.
const Display displayA{1, Rect{0, 0, 1440, 900}, Rect{0, 25, 1440, 875}};
const Display displayB{2, Rect{1440, 0, 1920, 1080}, Rect{1440, 0, 1920, 1080}};
const std::vector<Display> both{displayA, displayB};

Placement fractions(double x, double y, double w, double h) {
    return {Length::fraction(x), Length::fraction(y), Length::fraction(w), Length::fraction(h)};
}

WindowAction placing(double x, double y, double w, double h) {
    return WindowAction::place(fractions(x, y, w, h));
}

const WindowAction leftHalf = placing(0, 0, 0.5, 1);
const WindowAction rightHalf = placing(0.5, 0, 0.5, 1);
const Rect somewhereOnA{100, 100, 400, 300};

// Defaults give a first press without spacing for a window on A. A failed plan is reported and
// then replaced by an empty rectangle, so the test goes on to its remaining cases.
Rect planned(const WindowAction& action, Spacing spacing = {0, true}, int step = 0,
             Rect window = somewhereOnA, const std::vector<Display>& displays = both) {
    auto result = LayoutPlanner::frame(action, window, displays, spacing, step);
    EXPECT_TRUE(result.has_value());
    return result.value_or(Rect{});
}

TEST(LayoutPlanner, HalvesWithSpacing) {
    struct Case {
        Spacing spacing;
        Rect left, right;
    };
    // With 10 points all round, two outer margins and one gap leave 1440 - 30 = 1410, or 705 per
    // half; the right one starts at 10 + 705 + 10 = 725. With 9 points each half is 706.5 wide:
    // the left runs from 9 to 715.5, rounded to 716, the right from 724.5, rounded to 725, to
    // 1431, hence widths 707 and 706. With the flag false only the gap remains: (1440 - 10) / 2 =
    // 715.
    const std::vector<Case> cases{
        {{0, true}, {0, 25, 720, 875}, {720, 25, 720, 875}},
        {{10, true}, {10, 35, 705, 855}, {725, 35, 705, 855}},
        {{9, true}, {9, 34, 707, 857}, {725, 34, 706, 857}},
        {{10, false}, {0, 25, 715, 875}, {725, 25, 715, 875}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(planned(leftHalf, c.spacing), c.left) << c.spacing.points;
        EXPECT_EQ(planned(rightHalf, c.spacing), c.right) << c.spacing.points;
    }
}

TEST(LayoutPlanner, RepeatedPressesCycleOneAxis) {
    struct Case {
        WindowAction action;
        int step;
        Rect expected;
    };
    // Steps run through a half, two thirds and a third (720, 960, 480), then start again at step
    // 3; a negative step counts as the first press. The right half keeps its right edge at 1440,
    // so x moves instead. A full frame and a middle third stay as they are. Height cycles only
    // when the width is full; a quarter cycles its width. A width of 500 points goes to a half at
    // step 1. Heights come from rounded edges: 25 + 437.5 rounds to 463, giving 438.
    const std::vector<Case> cases{
        {leftHalf, 0, {0, 25, 720, 875}},
        {leftHalf, 1, {0, 25, 960, 875}},
        {leftHalf, 2, {0, 25, 480, 875}},
        {leftHalf, 3, {0, 25, 720, 875}},
        {leftHalf, 4, {0, 25, 960, 875}},
        {leftHalf, -1, {0, 25, 720, 875}},
        {rightHalf, 1, {480, 25, 960, 875}},
        {rightHalf, 2, {960, 25, 480, 875}},
        {placing(0, 0, 1, 1), 1, {0, 25, 1440, 875}},
        {placing(0, 0, 1, 1), 2, {0, 25, 1440, 875}},
        {placing(1.0 / 3, 0, 1.0 / 3, 1), 1, {480, 25, 480, 875}},
        {placing(1.0 / 3, 0, 1.0 / 3, 1), 2, {480, 25, 480, 875}},
        {placing(0, 0, 1, 0.5), 0, {0, 25, 1440, 438}},
        {placing(0, 0, 1, 0.5), 1, {0, 25, 1440, 583}},
        {placing(0, 0, 1, 0.5), 2, {0, 25, 1440, 292}},
        {placing(0, 0, 1, 0.5), 3, {0, 25, 1440, 438}},
        {placing(0, 0, 0.5, 0.5), 1, {0, 25, 960, 438}},
        {WindowAction::place(
             {Length::points(0), Length::fraction(0), Length::points(500), Length::fraction(1)}),
         1,
         {0, 25, 720, 875}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(planned(cases[i].action, {0, true}, cases[i].step), cases[i].expected)
            << "case " << i;
    }
}

// A window larger than the usable area is cut to it, here from 2000 x 1000 to 1440 x 875.
// Otherwise only the origin is rounded: (1440 - 801) / 2 = 319.5 gives x 320, and 25 + (875 - 601)
// / 2 gives y 162. The sliver keeps its width of 0.5 while its x of 719.75 becomes 720.
TEST(LayoutPlanner, CenterKeepsTheSizeWhereItFits) {
    EXPECT_EQ(planned(WindowAction::center(), {0, true}, 0, Rect{10, 30, 2000, 1000}),
              (Rect{0, 25, 1440, 875}));
    EXPECT_EQ(planned(WindowAction::center(), {0, true}, 0, Rect{10, 30, 801, 601}),
              (Rect{320, 162, 801, 601}));
    // Neither validation nor spacing: a sliver is centred as it is.
    EXPECT_EQ(planned(WindowAction::center(), {-5, true}, 0, Rect{10, 30, 0.5, 100}),
              (Rect{720, 413, 0.5, 100}));
}

// Spacing is taken out on the source display and put back on the target. A left half with 10
// points, 705 wide on A, becomes (1920 - 30) / 2 = 945 on B; scaling the frame as it stands would
// give 940.
TEST(LayoutPlanner, MoveToDisplayKeepsRelativePositionAndSpacing) {
    const auto next = WindowAction::moveToDisplay(DisplayDirection::next);
    EXPECT_EQ(planned(next, {0, true}, 0, Rect{0, 25, 720, 875}), (Rect{1440, 0, 960, 1080}));
    EXPECT_EQ(planned(next, {10, true}, 0, Rect{10, 35, 705, 855}), (Rect{1450, 10, 945, 1060}));
    const auto previous = WindowAction::moveToDisplay(DisplayDirection::previous);
    // The way back restores the frame that the first move started from.
    EXPECT_EQ(planned(previous, {0, true}, 0, Rect{1440, 0, 960, 1080}), (Rect{0, 25, 720, 875}));
}

TEST(LayoutPlanner, DisplayOrderFollowsMidXAndWraps) {
    const Display left{7, Rect{-1920, 0, 1920, 1080}, Rect{-1920, 0, 1920, 1080}};
    // The list is deliberately not in left-to-right order: by position in the list, the display
    // after A would be the left one, while by midX it is B.
    const std::vector<Display> three{displayB, displayA, left};  // midX 2400, 720, -960
    const auto next = WindowAction::moveToDisplay(DisplayDirection::next);
    const auto previous = WindowAction::moveToDisplay(DisplayDirection::previous);
    const Rect onA{0, 25, 1440, 875};
    const Rect onB{1440, 0, 1920, 1080};
    const Rect onLeft{-1920, 0, 1920, 1080};
    EXPECT_EQ(planned(next, {0, true}, 0, onA, three), onB);
    // B is the rightmost, so next wraps to the leftmost; previous from the leftmost wraps the
    // other way.
    EXPECT_EQ(planned(next, {0, true}, 0, onB, three), onLeft);
    EXPECT_EQ(planned(previous, {0, true}, 0, onLeft, three), onB);
}

TEST(LayoutPlanner, DisplayForRectangle) {
    // Overlaps A by 100 x 100 and B by 200 x 100.
    EXPECT_EQ(LayoutPlanner::display(Rect{1340, 0, 300, 100}, both), displayB);
    // Equal overlaps: the first in the list.
    EXPECT_EQ(LayoutPlanner::display(Rect{1340, 0, 200, 100}, both), displayA);
    // Swapping the list swaps the answer, so a tie depends on list order and not on position or
    // id.
    EXPECT_EQ(LayoutPlanner::display(Rect{1340, 0, 200, 100}, {displayB, displayA}), displayB);
    // Off every display: the nearest to its centre.
    EXPECT_EQ(LayoutPlanner::display(Rect{4000, 500, 100, 100}, both), displayB);
    EXPECT_EQ(LayoutPlanner::display(Rect{-900, 100, 100, 100}, both), displayA);
    // An empty list is the one case here that gives no display.
    EXPECT_FALSE(LayoutPlanner::display(somewhereOnA, {}).has_value());
}

TEST(LayoutPlanner, FailuresComeInTheirOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Margins of 60 on both sides need 120 points, more than the 100 this display has, so spacing
    // cannot fit.
    const Display tiny{3, Rect{0, 0, 100, 100}, Rect{0, 0, 100, 100}};
    const Display flat{4, Rect{0, 0, 100, 100}, Rect{0, 0, 100, 0}};
    const auto next = WindowAction::moveToDisplay(DisplayDirection::next);
    struct Case {
        WindowAction action;
        Rect window;
        std::vector<Display> displays;
        Spacing spacing;
        PlanningError expected;
    };
    // Several cases break two rules at once to pin down which error is reported. For placing, a
    // missing display comes first, then the measures, then whether the spacing fits. For a move,
    // the lack of a second display comes before the measures. In the last case B is the rightmost
    // display, so next wraps to `tiny`, where 60 points do not fit although they fit on B.
    const std::vector<Case> cases{
        {leftHalf, somewhereOnA, {}, {0, true}, PlanningError::noDisplay},
        {WindowAction::center(), somewhereOnA, {}, {0, true}, PlanningError::noDisplay},
        {next, somewhereOnA, {}, {0, true}, PlanningError::noDisplay},
        // A frame under 1 x 1 wins over a negative spacing.
        {placing(0, 0, 0.0001, 1), somewhereOnA, both, {-1, true}, PlanningError::invalidMeasure},
        {WindowAction::place(
             {Length::fraction(0), Length::fraction(0), Length::points(nan), Length::fraction(1)}),
         somewhereOnA,
         both,
         {0, true},
         PlanningError::invalidMeasure},
        {leftHalf, somewhereOnA, both, {-1, true}, PlanningError::invalidMeasure},
        {leftHalf, Rect{10, 10, 50, 50}, {tiny}, {60, true}, PlanningError::spacingDoesNotFit},
        {placing(0.5, 0.5, 0.5, 0.5),
         Rect{10, 10, 50, 50},
         {tiny},
         {60, true},
         PlanningError::spacingDoesNotFit},
        {leftHalf, Rect{10, 10, 50, 50}, {tiny}, {-1, true}, PlanningError::invalidMeasure},
        // Fewer than two displays wins over a bad window frame.
        {next, Rect{10, 30, 0.5, 100}, {displayA}, {0, true}, PlanningError::noOtherDisplay},
        {next, Rect{10, 30, 0.5, 100}, both, {0, true}, PlanningError::invalidMeasure},
        {next, Rect{0, 25, 720, 875}, both, {-1, true}, PlanningError::invalidMeasure},
        // A source usable area of zero height gives a frame that is not finite.
        {next, Rect{10, 0, 50, 50}, {flat, displayB}, {0, true}, PlanningError::invalidMeasure},
        {next,
         Rect{1440, 0, 960, 1080},
         {displayB, tiny},
         {60, true},
         PlanningError::spacingDoesNotFit},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const auto result = LayoutPlanner::frame(c.action, c.window, c.displays, c.spacing, 0);
        // The error may be read only when there is no value, so an unexpected success must end the
        // test here.
        ASSERT_FALSE(result.has_value()) << "case " << i;
        EXPECT_EQ(result.error(), c.expected) << "case " << i;
    }
}

TEST(LayoutPlanner, FramePlacingIgnoresStepsAndChecksInOrder) {
    // The same frame as the left half with 10 points in the spacing test, reached with the display
    // given directly and no window to find it by.
    EXPECT_EQ(LayoutPlanner::framePlacing(fractions(0, 0, 0.5, 1), displayA, {10, true}),
              (Rect{10, 35, 705, 855}));
    EXPECT_EQ(LayoutPlanner::framePlacing(fractions(0, 0, 0, 1), displayA, {-1, true}).error(),
              PlanningError::invalidMeasure);
    const Display tiny{3, Rect{0, 0, 100, 100}, Rect{0, 0, 100, 100}};
    EXPECT_EQ(LayoutPlanner::framePlacing(fractions(0, 0, 1, 1), tiny, {60, true}).error(),
              PlanningError::spacingDoesNotFit);
}

TEST(LayoutPlanner, CaptureReproducesTheWindowInTheRequestedUnits) {
    // Only the kinds of these lengths matter to the capture, so their zero values do not show in
    // the result.
    const Placement units = fractions(0, 0, 0, 0);
    // Capture undoes the spacing: 705 x 855 at (10, 35) is what a left half with 10 points looks
    // like on A, so it reads back as 0, 0, 0.5, 1. Placing that again must give the same window.
    const auto captured = LayoutPlanner::placement(Rect{10, 35, 705, 855}, both, {10, true}, units);
    ASSERT_TRUE(captured.has_value());
    EXPECT_EQ(*captured, fractions(0, 0, 0.5, 1));
    EXPECT_EQ(LayoutPlanner::framePlacing(*captured, displayA, {10, true}),
              (Rect{10, 35, 705, 855}));

    const Placement mixed{Length::points(0), Length::fraction(0), Length::points(0),
                          Length::fraction(0)};
    // Positions are measured from the usable area, not the display: y is 125 - 25 = 100, stored as
    // 100 / 875, and the height is 437.5 / 875 = 0.5. Each of the four lengths follows its own
    // unit.
    const auto inPoints =
        LayoutPlanner::placement(Rect{100, 125, 300, 437.5}, both, {0, true}, mixed);
    ASSERT_TRUE(inPoints.has_value());
    EXPECT_EQ(*inPoints, (Placement{Length::points(100), Length::fraction(100.0 / 875),
                                    Length::points(300), Length::fraction(0.5)}));

    EXPECT_EQ(LayoutPlanner::placement(somewhereOnA, {}, {0, true}, units).error(),
              PlanningError::noDisplay);
    EXPECT_EQ(LayoutPlanner::placement(Rect{10, 30, 0.5, 100}, both, {-1, true}, units).error(),
              PlanningError::invalidMeasure);
    // The window is valid here, so the negative spacing alone must cause the error.
    EXPECT_EQ(LayoutPlanner::placement(somewhereOnA, both, {-1, true}, units).error(),
              PlanningError::invalidMeasure);
}

}  // namespace
}  // namespace orvane
