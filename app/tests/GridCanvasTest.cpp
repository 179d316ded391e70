// GridCanvasTest.cpp: the grid canvas's layers, its retained drawing and its drag, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <vector>

#include "app/canvas/GridCanvas.h"
#include "app/canvas/GridSurfaceView.h"
#include "app/components/Theme.h"
#include "app/panel/GridGlyph.h"
#include "app/tests/QtTesting.h"

namespace orvane {
namespace {

using test::q;

// The standard grid over a 1440 × 875 usable area below a 25-point bar, drawn at half size.
const Rect area{0, 25, 1440, 875};

// Sets the area alone and leaves the rest at its defaults, so the numbers below rest on the
// default grid of 6 columns by 4 rows. A change to that default would move nearly every expected
// value in these tests.
GridScene overlayScene() {
    GridScene scene;
    scene.area = area;
    return scene;
}

// The x of every vertical line and the y of every horizontal one, in the path's order.
std::vector<double> lineEnds(const QPainterPath& path) {
    std::vector<double> ends;
    // Steps by two because each line is a start point followed by an end point. A path with an odd
    // number of elements, or with lines joined end to end, would be paired wrongly here.
    for (int i = 0; i < path.elementCount(); i += 2) {
        const auto from = path.elementAt(i);
        const auto to = path.elementAt(i + 1);
        // Equal x at both ends means a vertical line, known by its x; otherwise the shared y is
        // taken from the start point.
        ends.push_back(from.x == to.x ? from.x : from.y);
    }
    return ends;
}

class GridCanvasTest : public test::InEnglish {};

TEST_F(GridCanvasTest, LinesFallOnTheCellsRoundedEdgesAndScreenRectanglesScaleByOneFactor) {
    GridSurfaceView view;
    // Half of 875 is 437.5, so the view is half a point shorter than the exact scale. The grid
    // divides the view's own 437, while screen rectangles are multiplied by 0.5.
    view.resize(720, 437);
    view.showScene(overlayScene());
    const auto fixed = view.fixedLayers();
    // Columns every 120; rows at the rounded edges of 437 ÷ 4 (109.25, 218.5, 327.75).
    EXPECT_EQ(lineEnds(fixed.lines), (std::vector<double>{120, 240, 360, 480, 600, 109, 219, 328}));
    EXPECT_FALSE(fixed.darkLinesHidden);
    EXPECT_FALSE(fixed.outline.has_value());
    // The area's origin is taken off before scaling: y 25 − 25 = 0, x 720 × 0.5 = 360, and the
    // size 360 × 100 becomes 180 × 50.
    EXPECT_EQ(view.local({720, 25, 360, 100}), QRectF(360, 0, 180, 50));

    // A single column or row draws no line in that direction.
    GridScene single = overlayScene();
    single.grid = *WindowGrid::make(1, 2);
    view.showScene(single);
    // One column leaves no inner vertical edge, and two rows leave one horizontal edge at 437 ÷ 2
    // = 218.5, rounded to 219.
    EXPECT_EQ(lineEnds(view.fixedLayers().lines), std::vector<double>{219});
}

TEST_F(GridCanvasTest, MovingLayersFollowTheSelectionResultAndLabel) {
    GridSurfaceView view;
    view.resize(720, 437);
    GridScene scene = overlayScene();
    view.showScene(scene);
    EXPECT_FALSE(view.movingLayers().zone);
    EXPECT_FALSE(view.movingLayers().placed);

    // Both corners belong to the region, so columns 0 to 2 are three cells of 120 points and rows
    // 0 to 3 are the full height, which gives the zone of 360 × 437.
    scene.selection = GridRegion({0, 0}, {2, 3});
    scene.result = Rect{10, 35, 700, 855};
    view.showScene(scene);
    EXPECT_EQ(view.movingLayers().zone, QRectF(0, 0, 360, 437));
    // The result is scaled and not rounded to cells: (35 − 25) × 0.5 = 5 from the top and 855 ×
    // 0.5 = 427.5 high.
    EXPECT_EQ(view.movingLayers().placed, QRectF(5, 5, 350, 427.5));
    EXPECT_EQ(view.movingLayers().placedRadius, 10);
    EXPECT_FALSE(view.movingLayers().chip) << "no chip without a label";

    scene.label = q("700 × 855");
    view.showScene(scene);
    ASSERT_TRUE(view.movingLayers().chip && view.movingLayers().text);
    const QRectF chip = *view.movingLayers().chip;
    EXPECT_DOUBLE_EQ(chip.center().x(), 180);
    // The chip is centred on the placed frame and not on the zone: 5 + 427.5 ÷ 2 = 218.75, where
    // the zone's middle would be 437 ÷ 2 = 218.5.
    EXPECT_DOUBLE_EQ(chip.center().y(), 218.75);
    EXPECT_EQ(view.movingLayers().text->topLeft(), chip.topLeft() + QPointF(12, 6));
}

TEST_F(GridCanvasTest, FixedLayersAreDrawnAgainOnlyWhenGridStyleAreaWindowOrPaletteChange) {
    GridSurfaceView view;
    view.resize(720, 437);
    GridScene scene = overlayScene();
    view.showScene(scene);
    (void)view.grab();
    // The grab makes the view paint at once, so the count can be read without serving the event
    // loop. This first drawing is the base for the differences measured below.
    EXPECT_EQ(view.fixedDrawCount(), 1);

    struct Change {
        const char* what;
        std::function<void(GridScene&)> change;
        bool redrawsFixed;
    };
    // The changes pile up on one scene, so their order matters: "same window" has to follow
    // "window" to show an equal value being set again. A new entry should differ from what the
    // entries before it left behind if it is meant to redraw.
    const std::vector<Change> changes{
        {"selection",
         [](GridScene& s) {
             s.selection = GridRegion({1, 1});
         },
         false},
        {"result",
         [](GridScene& s) {
             s.result = Rect{240, 244, 240, 219};
         },
         false},
        {"label", [](GridScene& s) { s.label = q("240 × 219"); }, false},
        {"window",
         [](GridScene& s) {
             s.window = Rect{100, 100, 500, 400};
         },
         true},
        {"same window",
         [](GridScene& s) {
             s.window = Rect{100, 100, 500, 400};
         },
         false},
        {"grid", [](GridScene& s) { s.grid = *WindowGrid::make(3, 3); }, true},
        {"area",
         [](GridScene& s) {
             s.area = Rect{0, 0, 1440, 900};
         },
         true},
        {"style", [](GridScene& s) { s.style = GridCanvasStyle::card; }, true},
    };
    for (const Change& change : changes) {
        const int before = view.fixedDrawCount();
        change.change(scene);
        view.showScene(scene);
        (void)view.grab();
        EXPECT_EQ(view.fixedDrawCount(), before + (change.redrawsFixed ? 1 : 0)) << change.what;
    }
    const int before = view.fixedDrawCount();
    // The palette reaches the view without a new scene, so this redraw cannot come from comparing
    // scenes in showScene.
    view.setPalette(Theme::palette(true));
    (void)view.grab();
    EXPECT_EQ(view.fixedDrawCount(), before + 1) << "appearance";
}

TEST_F(GridCanvasTest, APictureUnderTheOverlayIsDimmedAsBlackAt28PercentOverItWould) {
    // Colours of the desktop, each reaching the view through its picture; inside a cell, away
    // from the lines and the outline, the view shows what the raster painter makes of black at
    // 28 % over it.
    for (const QRgb desktop : {qRgb(128, 128, 128), qRgb(255, 0, 40), qRgb(1, 254, 77)}) {
        QImage picture(720, 437, QImage::Format_RGB32);
        picture.fill(desktop);
        QImage expected(1, 1, QImage::Format_RGB32);
        expected.fill(desktop);
        // The expected colour is painted and not computed, so both sides share the painter's
        // rounding; a channel of 128 comes to about 128 × 0.72 = 92. The temporary painter ends
        // with this statement, before the pixel is read.
        QPainter(&expected).fillRect(0, 0, 1, 1, QColor::fromRgbF(0, 0, 0, 0.28f));

        GridSurfaceView view;
        view.resize(720, 437);
        view.setUnderlay(picture);
        view.showScene(overlayScene());
        const QImage shown = view.grab().toImage();
        // Cell (0, 0) spans 120 × 109 points, so (60, 50) is far from its lines, and a scene
        // without a window has no outline. The mask drops the alpha byte and compares red, green
        // and blue only.
        EXPECT_EQ(shown.pixel(60, 50) & 0xffffff, expected.pixel(0, 0) & 0xffffff)
            << "desktop " << std::hex << desktop;
    }
}

TEST_F(GridCanvasTest, TheOverlaysLinesAreThePixelsOfTheirStrokedPaths) {
    // Sizes whose cells end on whole points, on half points and elsewhere, over a picture of
    // one colour, so that the view shows the dimmed colour and the lines only.
    for (const QSize size : {QSize(720, 437), QSize(1440, 870), QSize(1441, 871)}) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(100, 120, 140));
        GridSurfaceView view;
        view.resize(size);
        view.setUnderlay(picture);
        view.showScene(overlayScene());
        // QImage compares unequal when the formats differ, so the grab is brought to the format of
        // the expected image first.
        const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);

        QImage expected(size, QImage::Format_RGB32);
        expected.fill(picture.pixel(0, 0));
        QPainter painter(&expected);
        painter.fillRect(expected.rect(), QColor::fromRgbF(0, 0, 0, 0.28f));
        // The paths come from the view itself, so this test judges how the lines are drawn, while
        // their positions are checked by the first test.
        const QPainterPath lines = view.fixedLayers().lines;
        // The dark line goes first and the light one over its middle, leaving a point of dark on
        // either side. Both are translucent, so the other order would give other colours.
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.35f), 3, Qt::SolidLine, Qt::FlatCap));
        painter.drawPath(lines);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.75f), 1, Qt::SolidLine, Qt::FlatCap));
        painter.drawPath(lines);
        // The painter has to be finished with the image before the image is compared.
        painter.end();
        EXPECT_TRUE(shown == expected) << size.width() << " × " << size.height();
    }
}

TEST_F(GridCanvasTest, OutlineIsTheWindowInsetByHalfItsLineWithCornersLimitedBySize) {
    GridSurfaceView view;
    view.resize(720, 437);
    GridScene scene = overlayScene();
    scene.window = Rect{200, 125, 400, 300};
    view.showScene(scene);
    const auto fixed = view.fixedLayers();
    ASSERT_TRUE(fixed.outline);
    // The window scales to (100, 50, 200, 150); half of the 2-point line taken off each side
    // leaves (101, 51, 198, 148), so the stroke stays within the window's edge.
    EXPECT_EQ(fixed.outline->boundingRect(), QRectF(101, 51, 198, 148));
    EXPECT_EQ(fixed.outlineWidth, 2);
}

TEST_F(GridCanvasTest, DragSelectsFromThePressedCellAndEndsOnTheRelease) {
    std::vector<GridRegion> planned, began, ended;
    // The three callbacks run when a region needs a frame, when a drag begins and when it ends.
    // They capture the vectors by reference, so the vectors are declared before the view that
    // calls them.
    GridPen pen{[&](const GridRegion& r) -> std::optional<Rect> {
                    planned.push_back(r);
                    return Rect{0, 25, 480, 438};
                },
                [&](const GridRegion& r) { began.push_back(r); },
                [&](const GridRegion& r) { ended.push_back(r); }};
    GridSurfaceView view;
    view.resize(720, 437);
    view.setPen(pen);
    view.showScene(overlayScene());

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(began, std::vector{GridRegion({0, 0})});
    EXPECT_TRUE(view.isDragging());
    // Within the same cell nothing is planned again.
    QTest::mouseMove(&view, QPoint(100, 100));
    // The press has already planned its own cell, which is the one entry here; (100, 100) still
    // lies within the first 120 × 109 cell.
    EXPECT_EQ(planned.size(), 1U);
    QTest::mouseMove(&view, QPoint(250, 120));
    // 250 ÷ 120 falls in column 2 and 120 ÷ 109.25 in row 1, and the pressed cell stays the other
    // corner.
    EXPECT_EQ(planned.back(), GridRegion({0, 0}, {2, 1}));
    // The label is the size of the frame the pen answered with, not that of the cells, which would
    // be 720 points wide.
    EXPECT_EQ(view.scene()->label, q("480 × 438"));

    // A scene given during the drag does not take the selection away from it.
    GridScene other = overlayScene();
    other.selection = GridRegion({5, 3});
    view.showScene(other);
    EXPECT_EQ(view.scene()->selection, GridRegion({0, 0}, {2, 1}));

    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(250, 120));
    EXPECT_EQ(ended, std::vector{GridRegion({0, 0}, {2, 1})});
    EXPECT_FALSE(view.isDragging());
    EXPECT_EQ(began.size(), 1U);
}

TEST_F(GridCanvasTest, WithoutAPenTheMousePassesThrough) {
    GridSurfaceView view;
    view.resize(720, 437);
    view.showScene(overlayScene());
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(view.mark({0, 0}, {300, 300}), std::nullopt);
    // A pen without callbacks still counts as a pen: what decides is whether one was set, not what
    // it can do.
    view.setPen(GridPen{});
    EXPECT_FALSE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(GridCanvasTest, CanvasKeepsTheAreasProportionsCentredInItsSpace) {
    struct Case {
        Rect area;
        QSize space;
        QRect surface;
    };
    // The tighter side decides and the leftover is halved, rounding down. For 16 × 10 in 36 × 22
    // the height decides: 22 × 1.6 = 35.2 gives 35. For 1920 × 1080 in 400 × 400 the width
    // decides: 225 high, with (400 − 225) ÷ 2 = 87.5 giving a top of 87. An area without width has
    // no proportions and takes the whole space.
    for (const Case& c : std::vector<Case>{{{0, 0, 16, 10}, {36, 22}, {0, 0, 35, 22}},
                                           {{0, 0, 1920, 1080}, {400, 400}, {0, 87, 400, 225}},
                                           {{0, 0, 100, 200}, {400, 100}, {175, 0, 50, 100}},
                                           {{0, 0, 0, 10}, {40, 20}, {0, 0, 40, 20}}}) {
        EXPECT_EQ(GridCanvas::fitted(c.area, c.space), c.surface);
    }
    GridCanvas canvas(overlayScene(), std::nullopt);
    EXPECT_EQ(canvas.heightForWidth(720), 438);
    canvas.resize(800, 438);
    // Qt holds back the resize event of a hidden widget until it is shown, so the geometry is read
    // after this.
    canvas.show();
    // 438 × 1440 ÷ 875 = 720.8 gives 721, and (800 − 721) ÷ 2 = 39.5 gives a left edge of 39.
    EXPECT_EQ(canvas.surface().geometry(), QRect(39, 0, 721, 438));
}

TEST_F(GridCanvasTest, PanelGlyphIsTheCardGridWithItsLeftHalfPlaced) {
    std::unique_ptr<GridCanvas> glyph(GridGlyph::make());
    glyph->resize(36, 22);
    glyph->show();
    const GridSurfaceView& surface = glyph->surface();
    EXPECT_FALSE(surface.hasPen());
    EXPECT_TRUE(surface.fixedLayers().darkLinesHidden);
    EXPECT_EQ(surface.fixedLayers().linesWidth, 0.5);
    ASSERT_TRUE(surface.movingLayers().placed);
    // The surface fitted into 36 × 22 is 35 wide, and half of that is 17.5. The height follows the
    // width's factor, 35 × 10 ÷ 16 = 21.875, and so falls just short of the surface's 22.
    EXPECT_EQ(*surface.movingLayers().placed, QRectF(0, 0, 17.5, 21.875));
    EXPECT_EQ(surface.movingLayers().placedRadius, 4);
    const QImage light = glyph->grab().toImage();
    EXPECT_FALSE(light.isNull());
}

}  // namespace
}  // namespace orvane
