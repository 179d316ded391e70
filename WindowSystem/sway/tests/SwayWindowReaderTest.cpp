// SwayWindowReaderTest.cpp: the reader on a real headless sway, with a Wayland terminal (foot)
// and an X11 one (xterm through XWayland) on two outputs of different sizes.
#include "WindowSystem/sway/SwayWindowReader.h"

#include "WindowSystem/sway/SwayDesktopChanges.h"

#include <gtest/gtest.h>

#include "WindowSystem/sway/tests/SwayDesktopFixture.h"

namespace orvane::sway {
namespace {

using testing::eventually;
using testing::firstOutput;
using testing::secondOutput;

class SwayWindowReaderTest : public testing::SwayDesktopFixture {
protected:
    static void SetUpTestSuite() { startDesktop(); }
};

TEST_F(SwayWindowReaderTest, DisplaysAreTheOutputsLessTheBar) {
    auto reader = SwayWindowReader::open();
    ASSERT_TRUE(reader) << reader.error().description;
    const auto displays = (*reader)->displays();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].frame, firstOutput);
    EXPECT_EQ(displays[1].frame, secondOutput);
    EXPECT_NE(displays[0].id, displays[1].id);
    for (const auto& display : displays) {
        // swaybar stands at the top of each output, across its whole width.
        const Rect& usable = display.usableFrame;
        EXPECT_EQ(usable.x, display.frame.x);
        EXPECT_EQ(usable.width, display.frame.width);
        EXPECT_GT(usable.y, display.frame.y);
        EXPECT_EQ(usable.maxY(), display.frame.maxY());
    }
}

TEST_F(SwayWindowReaderTest, TheFocusedWindowOfEitherKindWithItsFrameAndProcess) {
    auto reader = SwayWindowReader::open();
    ASSERT_TRUE(reader) << reader.error().description;
    const auto foot = s_desktop->launch("foot", "foot");
    ASSERT_TRUE(foot);
    const auto xterm = s_desktop->launch("xterm", "XTerm");
    ASSERT_TRUE(xterm);
    // The second output, too: the Wayland terminal moves there.
    ASSERT_TRUE(s_desktop->command("[con_id=" + std::to_string(foot->id) +
                                   "] move absolute position 2000 300"));
    for (const auto& launched : {*foot, *xterm}) {
        SCOPED_TRACE(launched.appName);
        ASSERT_TRUE(s_desktop->focus(launched.id));
        const auto now = s_desktop->window(launched.id);
        ASSERT_TRUE(now);
        const auto front = (*reader)->frontmostWindow();
        ASSERT_TRUE(front);
        EXPECT_EQ(front->id, launched.id);
        EXPECT_EQ(front->appName, launched.appName);
        EXPECT_GT(front->processID, 0);
        EXPECT_EQ(front->frame, now->frame);
        EXPECT_EQ((*reader)->window(launched.id), front);
    }
    const auto moved = (*reader)->window(foot->id);
    ASSERT_TRUE(moved);
    // A position names the top-left corner of the title bar, which the frame includes.
    EXPECT_EQ(moved->frame.x, 2000);
    EXPECT_EQ(moved->frame.y, 300);
}

TEST_F(SwayWindowReaderTest, ItsOwnWindowFocusedLeavesTheOneFocusedBefore) {
    const auto first = s_desktop->launch("foot --app-id first", "first");
    ASSERT_TRUE(first);
    const auto own = s_desktop->launch("foot --app-id own", "own");
    ASSERT_TRUE(own);
    // The reader takes the second terminal's process for its own.
    auto reader = SwayWindowReader::open({}, own->processID);
    ASSERT_TRUE(reader) << reader.error().description;
    ASSERT_TRUE(s_desktop->focus(first->id));
    ASSERT_TRUE(s_desktop->focus(own->id));
    EXPECT_TRUE(eventually([&] {
        const auto front = (*reader)->frontmostWindow();
        return front && front->id == first->id;
    }));
    EXPECT_EQ((*reader)->recentApplications().front(), first->processID);

    // Closed, it is no longer recalled; nothing else is to hand but the other windows.
    ASSERT_TRUE(s_desktop->command("[con_id=" + std::to_string(first->id) + "] kill"));
    ASSERT_TRUE(eventually([&] { return !s_desktop->window(first->id); }));
    const auto front = (*reader)->frontmostWindow();
    EXPECT_TRUE(!front || front->id != first->id);
}

TEST_F(SwayWindowReaderTest, AWindowGoneIsNone) {
    auto reader = SwayWindowReader::open();
    ASSERT_TRUE(reader) << reader.error().description;
    EXPECT_FALSE((*reader)->window(999999));
}

// The watch the grid overlay closes by: the focus moving to the workspace the other output
// shows (a drag on the overlay there) is no other desktop; a workspace no output showed is.
TEST_F(SwayWindowReaderTest, AnotherDesktopIsAWorkspaceNoOutputShowed) {
    auto changes = SwayDesktopChanges::open();
    ASSERT_TRUE(changes) << changes.error().description;
    // sway sends a command's events before its reply.
    const auto seen = [&] { return (*changes)->take().otherDesktop; };
    ASSERT_TRUE(s_desktop->command("focus output HEADLESS-2"));
    ASSERT_TRUE(s_desktop->command("focus output HEADLESS-1"));
    EXPECT_FALSE(seen());
    ASSERT_TRUE(s_desktop->command("workspace 7"));
    EXPECT_TRUE(eventually([&] { return seen(); }));
    ASSERT_TRUE(s_desktop->command("workspace back_and_forth"));
}

TEST(SwayWindowReaderWithoutSway, OpeningWithoutASocketFails) {
    const auto reader = SwayWindowReader::open("/nonexistent/sway.sock");
    ASSERT_FALSE(reader);
    EXPECT_EQ(reader.error().code, ENOENT);
}

}  // namespace
}  // namespace orvane::sway
