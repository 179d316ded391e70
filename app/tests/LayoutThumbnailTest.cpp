// LayoutThumbnailTest.cpp: the thumbnail's scenes, margins, fit and what it paints.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <limits>

#include "app/components/LayoutThumbnail.h"
#include "app/components/Theme.h"
#include "model/LayoutPlanner.h"

namespace orvane {
namespace {

// A 1000 × 600 display at the origin with a 20-point bar on top and a 40-point dock below.
const Display mainDisplay{7, {0, 0, 1000, 600}, {0, 20, 1000, 540}};
// It touches mainDisplay along x = 1000, and its usable frame equals its frame, so it has no bar
// or dock strips.
const Display rightDisplay{9, {1000, 0, 800, 600}, {1000, 0, 800, 600}};

// The fractions are taken of the usable area, so on mainDisplay this plans x 0, y 20, width 0.5 ×
// 1000 = 500 and height 540.
WindowAction leftHalf() {
    return WindowAction::place(
        {Length::fraction(0), Length::fraction(0), Length::fraction(0.5), Length::fraction(1)});
}

TEST(ThumbnailScene, PlaceShowsOnlyTheMainDisplayAndThePlannedFrame) {
    const ThumbnailScene scene(leftHalf(), mainDisplay, {mainDisplay, rightDisplay}, {});
    EXPECT_EQ(scene.screens, std::vector{mainDisplay});
    EXPECT_FALSE(scene.origin);
    EXPECT_EQ(scene.result, (Rect{0, 20, 500, 540}));
}

TEST(ThumbnailScene, CenterStartsFromAWindowInTheUpperLeft) {
    const ThumbnailScene scene(WindowAction::center(), mainDisplay, {mainDisplay}, {});
    ASSERT_TRUE(scene.origin);
    // Worked out, this is {60, 63.2, 420, 270}: the shares are of the 1000 × 540 usable area, and
    // y is counted from below the bar, 20 + 43.2.
    EXPECT_EQ(*scene.origin, (Rect{0.06 * 1000, 20 + 0.08 * 540, 0.42 * 1000, 0.5 * 540}));
    ASSERT_TRUE(scene.result);
    // Planning again from the scene's own origin ties the picture to LayoutPlanner: a thumbnail
    // that worked out the landing frame in another way would fail here.
    const auto planned =
        LayoutPlanner::frame(WindowAction::center(), *scene.origin, {mainDisplay}, {}, 0);
    ASSERT_TRUE(planned);
    EXPECT_EQ(*scene.result, *planned);
    // The landing frame is in the middle of the usable area.
    EXPECT_NEAR(scene.result->midX(), 500, 1);
    // 20 + 540 / 2 = 290; centring in the whole frame would give 300, outside the tolerance of 1.
    EXPECT_NEAR(scene.result->midY(), 290, 1);
}

// With a single display there is nowhere to move to, so the scene adds a copy shifted by one
// display width: to the right for next, to the left for previous.
TEST(ThumbnailScene, MoveWithOneDisplayGoesToAnImaginaryNeighbour) {
    struct Case {
        DisplayDirection direction;
        std::uint32_t id;
        std::uint32_t neighbourId;
        double neighbourX;
        bool neighbourFirst;
    };
    // The neighbour's id is the display's id plus one. At the largest 32-bit value the unsigned
    // sum wraps to 0, which still differs from the display's own id.
    const std::uint32_t last = std::numeric_limits<std::uint32_t>::max();
    for (const auto& c : {Case{DisplayDirection::next, 7, 8, 1000, false},
                          Case{DisplayDirection::previous, 7, 8, -1000, true},
                          Case{DisplayDirection::next, last, 0, 1000, false}}) {
        Display only = mainDisplay;
        only.id = c.id;
        const ThumbnailScene scene(WindowAction::moveToDisplay(c.direction), only, {only}, {});
        ASSERT_EQ(scene.screens.size(), 2u);
        // Screens run from left to right: a neighbour at x = -1000 comes before the display, one
        // at x = 1000 after it.
        const Display& neighbour = scene.screens[c.neighbourFirst ? 0 : 1];
        EXPECT_EQ(scene.screens[c.neighbourFirst ? 1 : 0], only);
        EXPECT_EQ(neighbour.id, c.neighbourId);
        EXPECT_EQ(neighbour.frame, (Rect{c.neighbourX, 0, 1000, 600}));
        EXPECT_EQ(neighbour.usableFrame, (Rect{c.neighbourX, 20, 1000, 540}));
        // For this usable area that is {120, 101, 500, 324}, with y = 20 + 81. An empty origin
        // would fail the comparison too.
        EXPECT_EQ(scene.origin, (Rect{0.12 * 1000, 20 + 0.15 * 540, 0.5 * 1000, 0.6 * 540}));
        // The window lands on the neighbour.
        ASSERT_TRUE(scene.result);
        EXPECT_TRUE(neighbour.frame.intersects(*scene.result));
        EXPECT_FALSE(only.frame.intersects(*scene.result));
    }
}

TEST(ThumbnailScene, MoveWithSeveralDisplaysShowsThemAll) {
    // The right display is listed first, so comparing the screens below also shows that they keep
    // the given order and are not sorted by position.
    const std::vector displays{rightDisplay, mainDisplay};
    const ThumbnailScene scene(WindowAction::moveToDisplay(DisplayDirection::next), mainDisplay,
                               displays, {});
    EXPECT_EQ(scene.screens, displays);
    EXPECT_EQ(scene.bounds(), (Rect{0, 0, 1800, 600}));
    ASSERT_TRUE(scene.result);
    EXPECT_TRUE(rightDisplay.frame.intersects(*scene.result));
}

TEST(ThumbnailScene, ResultIsNoneWhenPlanningFails) {
    // A spacing wider than the display leaves no room.
    const ThumbnailScene scene(leftHalf(), mainDisplay, {mainDisplay}, {2000, true});
    EXPECT_FALSE(scene.result);
}

TEST(ThumbnailScene, BoundsOfNoScreensIsNull) {
    EXPECT_TRUE(ThumbnailScene({}, std::nullopt, std::nullopt).bounds().isNull());
}

TEST(ThumbnailScene, MarginsAreTheStripsOutsideTheUsableFrame) {
    struct Case {
        Rect usable;
        std::vector<Rect> strips;
    };
    const Rect frame{100, 50, 1000, 600};
    // The frame spans x 100 to 1100 and y 50 to 650. In the last case the usable area ends at 160
    // + 900 = 1060, which leaves 40 on the right. Comparing vectors also fixes the order, top
    // before bottom and left before right, and a side without a gap gets no strip.
    for (const auto& c : {
             Case{frame, {}},
             Case{{100, 75, 1000, 575}, {{100, 50, 1000, 25}}},
             Case{{100, 75, 1000, 525}, {{100, 50, 1000, 25}, {100, 600, 1000, 50}}},
             Case{{160, 50, 900, 600}, {{100, 50, 60, 600}, {1060, 50, 40, 600}}},
         }) {
        EXPECT_EQ(ThumbnailScene::margins({1, frame, c.usable}), c.strips);
    }
}

TEST(ThumbnailMapping, FitsTheSceneCentredWithSidesOfAtLeastOnePoint) {
    // The smaller ratio wins: 36 / 1000 = 0.036 against 22 / 500 = 0.044. The scene is then 18
    // high, and half of the 4 left over becomes offsetY.
    const ThumbnailMapping mapping({0, 0, 1000, 500}, QSizeF(36, 22));
    EXPECT_DOUBLE_EQ(mapping.scale, 0.036);
    EXPECT_NEAR(mapping.offsetX, 0, 1e-9);
    EXPECT_NEAR(mapping.offsetY, 2, 1e-9);
    // 500 × 0.036 = 18 and 250 × 0.036 + 2 = 11. The sides would be 0.36, so they are raised to 1.
    EXPECT_EQ(mapping.map({500, 250, 10, 10}), QRectF(18, 11, 1, 1));
}

// Paints a thumbnail of 200 × 120 on a transparent image in the light palette.
QImage painted(const ThumbnailDrawing& drawing) {
    QImage image(200, 120, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Starting from transparent means that the alpha read
    // later comes from the painting alone.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.paint(painter, QRectF(0, 0, 200, 120), Theme::palette(false));
    return image;
}

TEST(LayoutThumbnail, DrawsTheStripsTwiceAndTheWindowInTheAccent) {
    const QImage image = painted({WindowAction::center(), {mainDisplay}, {}, 3, false});
    // The scale is 0.2: the usable area starts 4 points down and ends 8 points above the bottom.
    const QColor usable = image.pixelColor(100, 10);
    const QColor bar = image.pixelColor(100, 2);
    const QColor dock = image.pixelColor(100, 115);
    EXPECT_GT(usable.alpha(), 0);
    // A strip is painted once with the whole screen and once more by itself, so its translucent
    // layers add up to a higher alpha than the usable area has.
    EXPECT_GT(bar.alpha(), usable.alpha());
    EXPECT_EQ(bar.alpha(), dock.alpha());
    // The window's centre (500, 290) maps to (100, 58), so this pixel lies inside it.
    const QColor window = image.pixelColor(100, 60);
    const QColor accent = Theme::accent().light;
    EXPECT_NEAR(window.red(), accent.red(), 40);
    EXPECT_LT(window.green(), 100);
}

TEST(LayoutThumbnail, DrawsNothingWithoutDisplays) {
    const QImage image = painted({leftHalf(), {}, {}, 3, false});
    // Images of different size or format do not compare equal, so the blank one takes both from
    // the painted image.
    QImage empty(image.size(), image.format());
    empty.fill(Qt::transparent);
    EXPECT_EQ(image, empty);
}

TEST(LayoutThumbnail, OnAccentTheWindowIsWhite) {
    const QImage image = painted({leftHalf(), {mainDisplay}, {}, 3, true});
    // The left half covers x 0 to 100 and y 4 to 112 at scale 0.2, so (50, 60) is in the window
    // and (150, 60) is beside it.
    const QColor window = image.pixelColor(50, 60);
    EXPECT_GT(window.red(), 240);
    EXPECT_GT(window.green(), 240);
    EXPECT_GT(window.blue(), 240);
    // The right half shows only the screen, white at 30 %.
    EXPECT_NEAR(image.pixelColor(150, 60).alpha(), 0.3 * 255, 2);
}

}  // namespace
}  // namespace orvane
