// SwayMoveStepTest.cpp: the move step on a real headless sway: floating windows of both kinds
// on both outputs, a tiled window made floating and tiled again, sway's minimum size.
#include "WindowSystem/sway/SwayMoveStep.h"

#include <gtest/gtest.h>

#include "WindowSystem/sway/tests/SwayDesktopFixture.h"

namespace orvane::sway {
namespace {

using testing::firstOutput;
using testing::secondOutput;

// Moves real windows with moveWindow() and compares the frame sway then reports with the one asked
// for. The suite shares one desktop, so windows a test leaves open are still there for the next,
// and the tests use different application names. moved() opens a connection for the move and reads
// the result back by container id. The move itself gets the application name and current frame
// instead of the id, so a window has to be read again after every change before it is moved once
// more.
class SwayMoveStepTest : public testing::SwayDesktopFixture {
protected:
    // xterm opens tiled here; every other window floats.
    static void SetUpTestSuite() {
        startDesktop("for_window [class=\"XTerm\"] floating disable\n");
    }

    // Moves `window` to `target`, expects the step to answer `answer`, and returns the frame
    // read back.
    Rect moved(const SwayWindow& window, const Rect& target,
               FoundWindow answer = FoundWindow::found) {
        auto sway = s_desktop->connect();
        const auto found = moveWindow(sway, window.appName, window.frame, target);
        // An error is unequal to any answer, so it fails here too, with its description printed.
        EXPECT_EQ(found, answer) << (found ? "" : found.error().description);
        const auto now = s_desktop->window(window.id);
        // A window that has gone gives the null frame, which then fails the caller's comparison
        // with its target.
        return now ? now->frame : Rect::null();
    }
};

TEST_F(SwayMoveStepTest, AFloatingWindowLandsExactlyOnEitherOutput) {
    const auto foot = s_desktop->launch("foot", "foot");
    ASSERT_TRUE(foot);
    ASSERT_TRUE(foot->floating);
    // The left half of the first output, the middle of the second, nearly all of the second, then
    // back to the first: the moves cross between outputs in both directions.
    const Rect targets[] = {
        {firstOutput.x, 23, firstOutput.width / 2, firstOutput.height - 23},
        {secondOutput.x + 480, 293, 960, 540},
        {secondOutput.x, 23, secondOutput.width, secondOutput.height - 23},
        {100, 100, 300, 200},
    };
    SwayWindow window = *foot;
    for (const Rect& target : targets) {
        SCOPED_TRACE(::testing::PrintToString(target));
        EXPECT_EQ(moved(window, target), target);
        // The next move looks the window up by its frame, so the old value would no longer fit.
        window = *s_desktop->window(foot->id);
    }
}

TEST_F(SwayMoveStepTest, ATiledWindowIsMadeFloatingAndTiledAgainOnItsWayBack) {
    const auto xterm = s_desktop->launch("xterm", "XTerm");
    ASSERT_TRUE(xterm);
    ASSERT_FALSE(xterm->floating);
    const Rect tiled = xterm->frame;
    const Rect target{720, 23, 720, 877};
    EXPECT_EQ(moved(*xterm, target, FoundWindow::madeFloating), target);
    const auto floating = s_desktop->window(xterm->id);
    ASSERT_TRUE(floating);
    EXPECT_TRUE(floating->floating);
    // The mark on the window records the frame it had while tiled; the way back depends on it.
    EXPECT_EQ(floating->marks, std::vector<std::string>{tiledMark(xterm->id, tiled)});

    // Moved elsewhere first, then back to where it was tiled: it is tiled there again.
    const Rect elsewhere{200, 100, 500, 400};
    EXPECT_EQ(moved(*floating, elsewhere), elsewhere);
    // The target equals the frame in the mark, so the window is tiled again and the mark goes.
    EXPECT_EQ(moved(*s_desktop->window(xterm->id), tiled), tiled);
    const auto back = s_desktop->window(xterm->id);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->floating);
    EXPECT_TRUE(back->marks.empty());
    // Takes the XTerm off the shared desktop before other tests run.
    ASSERT_TRUE(s_desktop->command("[con_id=" + std::to_string(xterm->id) + "] kill"));
}

TEST_F(SwayMoveStepTest, BelowSwaysMinimumTheWindowEndsElsewhere) {
    const auto foot = s_desktop->launch("foot --app-id small", "small");
    ASSERT_TRUE(foot);
    const Rect target{300, 300, 40, 30};
    // The step still answers found although sway refuses 40 by 30. Success means the window was
    // there and the commands ran; the frame has to be read back to learn where it ended.
    const Rect frame = moved(*foot, target);
    EXPECT_NE(frame, target);
    EXPECT_GE(frame.width, 75);
}

TEST_F(SwayMoveStepTest, AFullscreenWindowLeavesFullscreenFirst) {
    const auto foot = s_desktop->launch("foot --app-id full", "full");
    ASSERT_TRUE(foot);
    ASSERT_TRUE(s_desktop->command("[con_id=" + std::to_string(foot->id) + "] fullscreen enable"));
    // Waits until the tree shows fullscreen, since the move below starts from the state and frame
    // read there.
    ASSERT_TRUE(testing::eventually([&] {
        const auto w = s_desktop->window(foot->id);
        return w && w->fullscreen;
    }));
    const Rect target{secondOutput.x + 100, 100, 800, 600};
    EXPECT_EQ(moved(*s_desktop->window(foot->id), target), target);
    EXPECT_FALSE(s_desktop->window(foot->id)->fullscreen);
}

TEST_F(SwayMoveStepTest, AWindowNotThereIsNotFound) {
    auto sway = s_desktop->connect();
    const auto found = moveWindow(sway, "nothing", {1, 2, 3, 4}, {5, 6, 7, 8});
    // A missing window is an ordinary answer, kept apart from an error.
    ASSERT_TRUE(found.has_value()) << found.error().description;
    EXPECT_EQ(*found, FoundWindow::notFound);
}

}  // namespace
}  // namespace orvane::sway
