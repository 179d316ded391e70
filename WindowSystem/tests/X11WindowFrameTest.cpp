// X11WindowFrameTest.cpp: a window moved to a frame reads back as that frame under openbox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "WindowSystem/tests/DesktopTest.h"
#include "WindowSystem/x11/WindowFrame.h"

namespace orvane::x11 {
namespace {

using orvane::testing::TestWindow;
using orvane::testing::waitUntil;

// Moves windows on a test desktop with moveToFrame() and expects readFrame() to report the same
// rectangle afterwards. The desktop is started once for the suite, and every test uses the
// fixture's connection. A test first waits until its window is known to the window manager, then
// acts and compares. Two tests cover refusals: a window that is gone, and a target its decorations
// do not fit in.
class X11WindowFrameTest : public orvane::testing::DesktopTest {
protected:
    static void SetUpTestSuite() { startDesktop(); }

    bool readsBack(xcb_window_t window, const Rect& target) {
        return waitUntil([&] { return readFrame(*m_connection, window) == target; });
    }
};

TEST_F(X11WindowFrameTest, DecoratedWindowWithShadowReadsBackAsItsTarget) {
    TestWindow::Options options;
    options.shadow[0] = 10;
    options.shadow[1] = 12;
    options.shadow[2] = 8;
    options.shadow[3] = 14;
    TestWindow window(*m_connection, options);
    ASSERT_TRUE(managed(window.id()));
    auto before = FrameRequest::send(*m_connection, window.id()).collect(*m_connection);
    ASSERT_TRUE(before.has_value());
    EXPECT_GT(before->decorations.top, 0) << "openbox draws a title bar";

    for (const Rect target : {Rect{200, 150, 500, 400}, Rect{0, 0, 321, 123}}) {
        ASSERT_TRUE(moveToFrame(*m_connection, window.id(), target).has_value());
        // A wait only: its result is dropped, and the comparison below decides the test and prints
        // both frames when they differ.
        readsBack(window.id(), target);
        EXPECT_EQ(readFrame(*m_connection, window.id()), target);
    }
}

TEST_F(X11WindowFrameTest, XtermMovedKeepingItsSizeReadsBackAsItsTarget) {
    const pid_t pid = s_desktop->spawn({"xterm", "-geometry", "60x10+50+60"});
    ASSERT_GT(pid, 0);
    const xcb_window_t xterm = clientOf(pid);
    ASSERT_NE(xterm, XCB_WINDOW_NONE);
    const auto frame = readFrame(*m_connection, xterm);
    ASSERT_TRUE(frame.has_value());
    // Only the position changes. xterm sizes itself in whole character cells, so an arbitrary size
    // might not read back exactly.
    const Rect target{frame->x + 137, frame->y + 81, frame->width, frame->height};
    ASSERT_TRUE(moveToFrame(*m_connection, xterm, target).has_value());
    readsBack(xterm, target);
    EXPECT_EQ(readFrame(*m_connection, xterm), target)
        << "from " << ::testing::PrintToString(*frame);
    s_desktop->kill(pid);
}

TEST_F(X11WindowFrameTest, ClosedWindowHasNoFrameAndCannotMove) {
    auto window = std::make_unique<TestWindow>(*m_connection, TestWindow::Options{});
    // Kept apart from the object, because the pointer is null after reset() while the test still
    // asks for this id.
    const xcb_window_t id = window->id();
    ASSERT_TRUE(managed(id));
    window.reset();
    EXPECT_EQ(readFrame(*m_connection, id), std::nullopt);
    EXPECT_FALSE(moveToFrame(*m_connection, id, {0, 0, 100, 100}).has_value());
}

TEST_F(X11WindowFrameTest, TargetSmallerThanTheDecorationsIsRefused) {
    TestWindow window(*m_connection, TestWindow::Options{});
    ASSERT_TRUE(managed(window.id()));
    // openbox may publish empty extents first and its title bar a moment later; only with the
    // title bar known is a 1 x 1 frame smaller than the decorations.
    ASSERT_TRUE(waitUntil([&] {
        auto parts = FrameRequest::send(*m_connection, window.id()).collect(*m_connection);
        return parts && parts->decorations.top > 0;
    }));
    // With a title bar at least 1 high, a frame 1 high leaves 1 - 1 = 0 rows or fewer for the
    // client.
    auto moved = moveToFrame(*m_connection, window.id(), {0, 0, 1, 1});
    ASSERT_FALSE(moved.has_value());
    EXPECT_EQ(moved.error().code, EINVAL);
}

}  // namespace
}  // namespace orvane::x11
