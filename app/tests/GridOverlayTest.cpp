// GridOverlayTest.cpp: the grid overlay's opening, keys, drag, commit and closing, on the
// scripted window reader and mover, offscreen.
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "app/canvas/GridSurfaceView.h"
#include "app/logic/LayoutRunner.h"
#include "app/overlay/GridOverlay.h"
#include "app/overlay/GridOverlayView.h"
#include "app/tests/QtTesting.h"
#include "app/tests/StoreFixture.h"

namespace orvane {
namespace {

using Selection = GridOverlayModel::Selection;
using Mods = KeyCombination::Modifiers;

// A 1440 × 900 display with a 25-point bar and a 1920 × 1080 one to its right.
const Display first{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};
// Full and usable frames are equal here, so this display's panel covers all of it, while the first
// display's panel starts below the bar at y 25.
const Display second{2, {1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}};
constexpr std::uint32_t windowId = 7;
// The left half of the first display: columns 1–3 of the 6 × 4 grid, all rows.
const Rect leftHalf{0, 25, 720, 875};

constexpr std::uint16_t left = 123, right = 124, down = 125, up = 126;
constexpr std::uint16_t returnKey = 36, keypadEnter = 76, escape = 53;

// Columns and rows count from 0 and both corners are included: cells(0, 0, 2, 3) is three columns
// by four rows, the left half of the first display.
GridRegion cells(int c0, int r0, int c1, int r1) {
    return GridRegion({c0, r0}, {c1, r1});
}

struct Rig : test::StoreFixture {
    explicit Rig(const Rect& frame = leftHalf) {
        reader.setDisplays({first, second});
        reader.addWindow({windowId, 501, "xclock", frame});
        // The callback keeps this, so a Rig has to stay where it was built. It records every
        // report in order, which lets a test see a missing or a doubled one.
        overlay.setOnVisibilityChange([this](bool shown) { visibility.push_back(shown); });
    }

    // Drops the answer whether the key was handled; tests that care call handle themselves.
    void press(std::uint16_t code, Mods modifiers = {}) { overlay.handle({code, modifiers}); }

    // Serves the event loop until the runner is done; the frames the mover was asked for.
    std::vector<Rect> targets() {
        // The runner may still be at work when the overlay has closed, so the mover's record is
        // complete only after this wait. A timeout fails the test but still returns what has
        // arrived.
        EXPECT_TRUE(test::waitUntil([&] { return !runner.isRunning(); }));
        std::vector<Rect> frames;
        for (const auto& moves : mover.received()) {
            // Each entry is a list of moves of which the first frame alone is kept, so front()
            // relies on no entry being empty.
            frames.push_back(moves.front().frame);
        }
        return frames;
    }

    [[nodiscard]] GridOverlayView* view(std::size_t panel) const {
        // at() throws for a panel that does not exist, which includes every index once the overlay
        // has closed and its panels are gone.
        return overlay.panels().at(panel)->findChild<GridOverlayView*>();
    }

    // The order of these members matters: the mover, the runner and the overlay are built from
    // references to those above them, and destruction runs the other way, so each goes before what
    // it refers to.
    test::ScriptedWindowReader reader;
    test::ScriptedWindowMover mover{&reader};
    LayoutRunner runner{store(), reader, mover};
    GridOverlay overlay{reader, runner, store()};
    std::vector<bool> visibility;
};

class GridOverlayTest : public test::InEnglish {};

TEST_F(GridOverlayTest, OpensOnePanelPerUsableAreaWithTheWindowsCellsSelectedOnItsDisplay) {
    Rig rig;
    rig.overlay.show();
    ASSERT_TRUE(rig.overlay.isShowing());
    EXPECT_EQ(rig.visibility, std::vector{true});
    ASSERT_EQ(rig.overlay.panels().size(), 2U);
    EXPECT_EQ(rig.overlay.panels()[0]->geometry(), QRect(0, 25, 1440, 875));
    EXPECT_EQ(rig.overlay.panels()[1]->geometry(), QRect(1440, 0, 1920, 1080));
    // One panel alone takes the keyboard, that of the display the window is on, and the arrow keys
    // work on that display's grid.
    EXPECT_TRUE(rig.overlay.panels()[0]->holdsKeyboard());
    EXPECT_FALSE(rig.overlay.panels()[1]->holdsKeyboard());
    // 720 points are three columns of 1440 ÷ 6 = 240, and 875 is the full usable height, so the
    // window covers columns 0 to 2 and all four rows.
    EXPECT_EQ(rig.overlay.model()->selection(), (Selection{1, cells(0, 0, 2, 3)}));

    // The first display shows the selection, its landing frame and size, and the hint; the
    // second only the grid (the window does not reach it).
    const GridScene shown = rig.view(0)->scene();
    EXPECT_EQ(shown.result, leftHalf);
    EXPECT_EQ(shown.label, test::q("720 × 875"));
    EXPECT_EQ(shown.window, leftHalf);
    EXPECT_NE(rig.view(0)->hint(), nullptr);
    const GridScene other = rig.view(1)->scene();
    EXPECT_FALSE(other.selection || other.result || other.window);
    EXPECT_EQ(rig.view(1)->hint(), nullptr);

    // Showing again reads the displays but opens nothing more.
    rig.overlay.show();
    EXPECT_EQ(rig.overlay.panels().size(), 2U);
    // The second show reports nothing, so the callback tells of changes and not of calls.
    EXPECT_EQ(rig.visibility, std::vector{true});
}

TEST_F(GridOverlayTest, NothingOpensWithoutAFrontWindowOrADisplay) {
    Rig rig;
    rig.reader.setFrontmost(std::nullopt);
    rig.overlay.show();
    EXPECT_FALSE(rig.overlay.isShowing());
    // The window is put back in front so that the missing displays are the only reason left for
    // staying closed.
    rig.reader.setFrontmost(windowId);
    rig.reader.setDisplays({});
    rig.overlay.show();
    EXPECT_FALSE(rig.overlay.isShowing());
    // The callback stays silent when opening fails; a listener gets no false without a true before
    // it.
    EXPECT_TRUE(rig.visibility.empty());
}

TEST_F(GridOverlayTest, ArrowsMoveShiftArrowsResizeAndTheFirstArrowPicksTheTopLeftCell) {
    const Rect tiny{100, 100, 0.5, 400};  // less than a point wide: no cells
    struct Case {
        const char* what;
        Rect window;
        std::vector<OverlayKey> keys;
        std::optional<Selection> selection;
    };
    const Mods shift = Mods::shift();
    // A plain arrow shifts the whole region and stops at the grid's edge: four presses of right
    // take columns 0–2 to 1–3, 2–4 and 3–5, and the fourth changes nothing. With shift the
    // top-left cell stays and the far corner moves, so shift+up takes the last row from 3 to 2.
    const std::vector<Case> cases{
        {"right moves", leftHalf, {{right, {}}}, Selection{1, cells(1, 0, 3, 3)}},
        {"shift+right grows", leftHalf, {{right, shift}}, Selection{1, cells(0, 0, 3, 3)}},
        {"shift+left shrinks", leftHalf, {{left, shift}}, Selection{1, cells(0, 0, 1, 3)}},
        {"moving stops at the edge",
         leftHalf,
         {{right, {}}, {right, {}}, {right, {}}, {right, {}}},
         Selection{1, cells(3, 0, 5, 3)}},
        {"down cannot move a full-height region",
         leftHalf,
         {{down, {}}},
         Selection{1, cells(0, 0, 2, 3)}},
        {"shift+up from the bottom row shrinks upwards",
         leftHalf,
         {{up, shift}},
         Selection{1, cells(0, 0, 2, 2)}},
        {"no selection: the top-left cell", tiny, {{down, {}}}, Selection{1, cells(0, 0, 0, 0)}},
        {"then it moves", tiny, {{down, {}}, {down, {}}}, Selection{1, cells(0, 1, 0, 1)}},
        {"another key is not the overlay's", leftHalf, {{0, {}}}, Selection{1, cells(0, 0, 2, 3)}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so the keys start from the cells of that case's window and not
        // from the selection the case before left.
        Rig rig(c.window);
        rig.overlay.show();
        for (const OverlayKey& key : c.keys) {
            rig.overlay.handle(key);
        }
        EXPECT_EQ(rig.overlay.model()->selection(), c.selection) << c.what;
    }
}

TEST_F(GridOverlayTest, AnArrowAfterDrawingOnAnotherDisplayJumpsBackToTheKeyDisplay) {
    Rig rig;
    rig.overlay.show();
    // Set on the model directly, in place of a drag on the second display; the keyboard still
    // belongs to the first.
    rig.overlay.model()->setSelection(Selection{2, cells(3, 1, 4, 2)});
    rig.press(right);
    // The arrow neither moves the region on display 2 nor carries its cells over: it starts again
    // at the top-left cell, as it does with no selection.
    EXPECT_EQ(rig.overlay.model()->selection(), (Selection{1, cells(0, 0, 0, 0)}));
}

TEST_F(GridOverlayTest, ReturnAndKeypadEnterPlaceTheWindowOnTheCellsAndClose) {
    for (const std::uint16_t key : {returnKey, keypadEnter}) {
        Rig rig;
        rig.overlay.show();
        rig.press(right);
        EXPECT_TRUE(rig.overlay.handle({key, {}}));
        EXPECT_FALSE(rig.overlay.isShowing());
        EXPECT_TRUE(rig.overlay.panels().empty());
        EXPECT_EQ(rig.visibility, (std::vector{true, false}));
        // The press of right moved the region to columns 1–3, so the frame starts at 240 and keeps
        // its width of 720. It is given in screen coordinates, with y 25 below the bar.
        EXPECT_EQ(rig.targets(), (std::vector{Rect{240, 25, 720, 875}})) << key;
    }
}

TEST_F(GridOverlayTest, EscapeAndClosingWithoutASelectionMoveNothing) {
    {
        Rig rig;
        rig.overlay.show();
        EXPECT_TRUE(rig.overlay.handle({escape, {}}));
        EXPECT_FALSE(rig.overlay.isShowing());
        EXPECT_TRUE(rig.targets().empty());
        // The first Escape closed the overlay, so the second is answered with false and is left to
        // others.
        EXPECT_FALSE(rig.overlay.handle({escape, {}})) << "no model, nothing handled";
    }
    {
        // This window covers no cells, so Return has nothing to commit.
        Rig rig(Rect{100, 100, 0.5, 400});
        rig.overlay.show();
        rig.press(returnKey);
        EXPECT_FALSE(rig.overlay.isShowing());
        EXPECT_TRUE(rig.targets().empty());
        // The runner was not asked at all, unlike with a region the planner refuses, where it
        // keeps an outcome.
        EXPECT_FALSE(rig.runner.last().has_value());
    }
}

TEST_F(GridOverlayTest, LiveShortcutsPressedWhileItHoldsTheKeyboardArePassedOn) {
    Rig rig;
    const Mods controlOption{Mods::control(), Mods::option()};
    rig.store().setGridKeys(KeyCombination{5, controlOption});
    rig.store().setUndoKeys(KeyCombination{6, controlOption});
    rig.store().setPanelKeys(KeyCombination{35, controlOption});
    // The second layout of the store is the one whose shortcut is control, option and the right
    // arrow, the same key code the overlay uses for moving.
    const Uuid rightHalf = rig.store().layouts().at(1).id;
    std::vector<KeyCommand> passed;
    rig.overlay.setOnShortcut([&](const KeyCommand& command) { passed.push_back(command); });
    rig.overlay.show();
    // A case without a command expects handle to return false and nothing to be passed on. Key 5
    // appears with two sets of modifiers to show that the modifiers have to match as well as the
    // key.
    struct Case {
        OverlayKey key;
        std::optional<KeyCommand> command;
    };
    for (const Case& c : std::vector<Case>{
             {{5, controlOption}, KeyCommand::openGrid()},
             {{6, controlOption}, KeyCommand::undo()},
             {{35, controlOption}, KeyCommand::openPanel()},
             // ⌃⌥→ is Right Half's shortcut, not an arrow.
             {{right, controlOption}, KeyCommand::runLayout(rightHalf)},
             {{5, {Mods::command()}}, std::nullopt},
         }) {
        passed.clear();
        EXPECT_EQ(rig.overlay.handle(c.key), c.command.has_value());
        EXPECT_EQ(passed, c.command ? std::vector{*c.command} : std::vector<KeyCommand>{});
    }
    // A right arrow taken as a move would have left columns 1–3 selected, so shortcuts win over
    // arrows. That a model is there to ask also shows that passing a shortcut on does not close
    // the overlay.
    EXPECT_EQ(rig.overlay.model()->selection(), (Selection{1, cells(0, 0, 2, 3)}));
}

TEST_F(GridOverlayTest, ADragOnTheSecondDisplaySelectsThereAndItsReleasePlacesTheWindow) {
    Rig rig;
    rig.overlay.show();
    GridOverlayView* view = rig.view(1);
    // Fixes the size by hand so that one point of the view is one point of the display and the
    // mouse positions below can be read as display points.
    view->resize(1920, 1080);
    GridSurfaceView& surface = view->canvas().surface();
    const QSize size = surface.size();
    ASSERT_EQ(size, QSize(1920, 1080));
    // From cell (0, 0) to cell (2, 1): 320-point columns, 270-point rows.
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(100, 100));
    // The press alone selects its cell and takes the selection from the first display, before the
    // mouse has moved.
    EXPECT_EQ(rig.overlay.model()->selection(), (Selection{2, cells(0, 0, 0, 0)}));
    EXPECT_FALSE(rig.view(0)->scene().selection) << "one selection over all displays";
    QTest::mouseMove(&surface, QPoint(700, 300));
    // 700 ÷ 320 falls in column 2 and 300 ÷ 270 in row 1, so the region is 3 × 320 = 960 by 2 ×
    // 270 = 540.
    EXPECT_EQ(surface.scene()->label, test::q("960 × 540"));
    // The release commits and closes in one step. The panels are gone from the overlay after it,
    // so the checks that follow use neither the view nor its surface.
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(700, 300));
    EXPECT_FALSE(rig.overlay.isShowing());
    // The mouse positions were local to the view; the frame adds the display's origin, hence x
    // 1440.
    EXPECT_EQ(rig.targets(), (std::vector{Rect{1440, 0, 960, 540}}));
}

TEST_F(GridOverlayTest, ARegionThePlannerRefusesShowsNoLandingFrameButStillAsksTheRunner) {
    Rig rig;
    // A spacing of 600 points is more than the 720 × 875 region can give up, so no frame can be
    // planned for it.
    rig.store().setSpacing(Spacing{600, true});
    rig.overlay.show();
    const GridScene shown = rig.view(0)->scene();
    EXPECT_TRUE(shown.selection.has_value());
    // Result and label are missing together, since the label is the size of the result.
    EXPECT_FALSE(shown.result || shown.label);
    rig.press(returnKey);
    EXPECT_TRUE(rig.targets().empty());
    // Return still hands the region to the runner, which records the refusal and sends the mover
    // nothing. The assertion stops the test here if there is no record, as the next check reads
    // it.
    ASSERT_TRUE(rig.runner.last().has_value());
    EXPECT_TRUE(std::holds_alternative<LayoutRunner::Outcome::NotPlanned>(
        rig.runner.last()->outcome.value));
}

}  // namespace
}  // namespace orvane
