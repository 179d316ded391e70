// X11WindowFrameTest.cpp: a window moved to a frame reads back as that frame under openbox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "WindowSystem/X11/WindowFrame.h"
#include "WindowSystem/tests/TestDesktop.h"

namespace orvane::x11 {
namespace {

using orvane::testing::TestDesktop;
using orvane::testing::TestWindow;
using orvane::testing::waitUntil;

class X11WindowFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto desktop = TestDesktop::start();
        ASSERT_TRUE(desktop.has_value()) << desktop.error();
        s_desktop = std::make_unique<TestDesktop>(std::move(*desktop));
    }
    static void TearDownTestSuite() { s_desktop.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_desktop);
        auto opened = XConnection::open(s_desktop->display());
        ASSERT_TRUE(opened.has_value()) << opened.error().description;
        m_connection.emplace(std::move(*opened));
    }

    // Waits until openbox has decorated the window, which it shows by setting its extents.
    bool managed(xcb_window_t window) {
        return waitUntil([&] {
            return !m_connection->cardinals(window, m_connection->atom("_NET_FRAME_EXTENTS"))
                        .empty();
        });
    }

    bool readsBack(xcb_window_t window, const Rect& target) {
        return waitUntil([&] { return readFrame(*m_connection, window) == target; });
    }

    static inline std::unique_ptr<TestDesktop> s_desktop;
    std::optional<XConnection> m_connection;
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
        readsBack(window.id(), target);
        EXPECT_EQ(readFrame(*m_connection, window.id()), target);
    }
}

TEST_F(X11WindowFrameTest, XtermMovedKeepingItsSizeReadsBackAsItsTarget) {
    const pid_t pid = s_desktop->spawn({"xterm", "-geometry", "60x10+50+60"});
    ASSERT_GT(pid, 0);
    xcb_window_t xterm = XCB_WINDOW_NONE;
    ASSERT_TRUE(waitUntil([&] {
        auto clients = orvane::testing::clientsOf(*m_connection, pid);
        xterm = clients.empty() ? xcb_window_t{XCB_WINDOW_NONE} : clients.front();
        return xterm != XCB_WINDOW_NONE;
    }));
    ASSERT_TRUE(managed(xterm));
    const auto frame = readFrame(*m_connection, xterm);
    ASSERT_TRUE(frame.has_value());
    const Rect target{frame->x + 137, frame->y + 81, frame->width, frame->height};
    ASSERT_TRUE(moveToFrame(*m_connection, xterm, target).has_value());
    readsBack(xterm, target);
    EXPECT_EQ(readFrame(*m_connection, xterm), target)
        << "from " << ::testing::PrintToString(*frame);
    s_desktop->kill(pid);
}

TEST_F(X11WindowFrameTest, ClosedWindowHasNoFrameAndCannotMove) {
    auto window = std::make_unique<TestWindow>(*m_connection, TestWindow::Options{});
    const xcb_window_t id = window->id();
    ASSERT_TRUE(managed(id));
    window.reset();
    EXPECT_EQ(readFrame(*m_connection, id), std::nullopt);
    EXPECT_FALSE(moveToFrame(*m_connection, id, {0, 0, 100, 100}).has_value());
}

TEST_F(X11WindowFrameTest, TargetSmallerThanTheDecorationsIsRefused) {
    TestWindow window(*m_connection, TestWindow::Options{});
    ASSERT_TRUE(managed(window.id()));
    auto moved = moveToFrame(*m_connection, window.id(), {0, 0, 1, 1});
    ASSERT_FALSE(moved.has_value());
    EXPECT_EQ(moved.error().code, EINVAL);
}

}  // namespace
}  // namespace orvane::x11
