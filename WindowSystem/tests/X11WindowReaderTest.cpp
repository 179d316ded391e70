// X11WindowReaderTest.cpp: the window reader on a real desktop: two monitors with docks, xterm
// and windows of every kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "WindowSystem/tests/DesktopTest.h"
#include "WindowSystem/x11/ApplicationName.h"
#include "WindowSystem/x11/WindowOwner.h"
#include "WindowSystem/x11/X11WindowReader.h"

namespace orvane {
namespace {

using testing::TestWindow;
using testing::waitUntil;

// A process id no real client on the test desktop has: windows carrying it belong to an
// application of their own.
constexpr std::int32_t otherApp = 999'001;

class X11WindowReaderTest : public testing::DesktopTest {
protected:
    static void SetUpTestSuite() { startDesktop({"--monitors", "two", "--panel"}); }

    // The reader, opened now: it starts following activations from here.
    x11::X11WindowReader& openReader() {
        auto reader = x11::X11WindowReader::open(s_desktop->display());
        EXPECT_TRUE(reader.has_value());
        m_reader = std::move(*reader);
        return *m_reader;
    }

    // A window of the test's making, once the window manager has taken it on.
    std::unique_ptr<TestWindow> window(TestWindow::Options options) {
        auto made = std::make_unique<TestWindow>(*m_connection, options);
        EXPECT_TRUE(managed(made->id()));
        return made;
    }

    // Activates a window and lets the reader see the change, as the application's event loop
    // does as soon as the connection becomes readable.
    void activate(TestWindow& w) {
        w.activate();
        EXPECT_TRUE(waitUntil([&] { return testing::activeWindow(*m_connection) == w.id(); }));
        if (m_reader) {
            m_reader->handleEvents();
        }
    }

    std::unique_ptr<x11::X11WindowReader> m_reader;
};

TEST_F(X11WindowReaderTest, TwoMonitorsGiveTwoDisplaysLessTheirOwnDocks) {
    auto& reader = openReader();
    const auto displays = reader.displays();
    ASSERT_EQ(displays.size(), 2u);
    // The panel is 30 high on each monitor; on the shorter one its strut reaches 210 up from the
    // bottom of the root window, and it must not cut into the taller one.
    EXPECT_EQ(displays[0].frame, (Rect{0, 0, 1440, 900}));
    EXPECT_EQ(displays[0].usableFrame, (Rect{0, 0, 1440, 870}));
    EXPECT_EQ(displays[1].frame, (Rect{1440, 0, 1920, 1080}));
    EXPECT_EQ(displays[1].usableFrame, (Rect{1440, 0, 1920, 1050}));
    EXPECT_NE(displays[0].id, displays[1].id);

    auto w = window({});
    EXPECT_EQ(reader.displays(), displays) << "ids stay while the monitors stay";
}

TEST_F(X11WindowReaderTest, FrontmostIsAnotherApplicationsWindowWhileOursIsActive) {
    const pid_t xterm = s_desktop->spawn({"xterm", "-geometry", "50x10+300+200"});
    const xcb_window_t xtermWindow = clientOf(xterm);
    ASSERT_NE(xtermWindow, XCB_WINDOW_NONE);
    ASSERT_TRUE(waitUntil([&] { return testing::activeWindow(*m_connection) == xtermWindow; }));
    auto& reader = openReader();

    TestWindow::Options ours;
    ours.pid = getpid();
    auto panel = window(ours);
    activate(*panel);
    const auto front = reader.frontmostWindow();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->id, xtermWindow);
    EXPECT_EQ(front->processID, xterm);
    EXPECT_EQ(front->appName, "XTerm");
    EXPECT_EQ(std::optional(front->frame), x11::readFrame(*m_connection, xtermWindow));
    s_desktop->kill(xterm);
}

// xlogo names no process (_NET_WM_PID): the X server tells which process owns it, and the
// window is a frontmost window like any other.
TEST_F(X11WindowReaderTest, AWindowThatNamesNoProcessIsFoundByItsOwner) {
    const pid_t xlogo = s_desktop->spawn({"xlogo", "-geometry", "200x150+300+200"});
    xcb_window_t logo = XCB_WINDOW_NONE;
    ASSERT_TRUE(waitUntil([&] {
        for (xcb_window_t w :
             m_connection->windows(m_connection->root(), m_connection->atom("_NET_CLIENT_LIST"))) {
            if (x11::applicationName(*m_connection, w) == "XLogo") {
                logo = w;
            }
        }
        return logo != XCB_WINDOW_NONE;
    }));
    ASSERT_TRUE(managed(logo));
    ASSERT_TRUE(m_connection->cardinals(logo, m_connection->atom("_NET_WM_PID")).empty());
    auto& reader = openReader();
    testing::activate(*m_connection, logo);
    ASSERT_TRUE(waitUntil([&] { return testing::activeWindow(*m_connection) == logo; }));
    reader.handleEvents();

    const auto front = reader.frontmostWindow();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->id, logo);
    EXPECT_EQ(front->processID, xlogo);
    EXPECT_EQ(front->appName, "XLogo");
    s_desktop->kill(xlogo);
}

// A window whose X client is no local process (one over `ssh -X`) stands for an application of
// its own, one per client, and never for a real process.
TEST(WindowOwner, AClientWithoutAProcessHasAStandInOfItsOwn) {
    constexpr std::uint32_t mask = 0x1FFFFF;
    EXPECT_EQ(x11::WindowOwner::standIn(0x01200005, mask),
              x11::WindowOwner::standIn(0x0120ABCD, mask));
    EXPECT_NE(x11::WindowOwner::standIn(0x01200005, mask),
              x11::WindowOwner::standIn(0x01400005, mask));
    EXPECT_LT(x11::WindowOwner::standIn(0x0000001, mask), 0);
}

TEST_F(X11WindowReaderTest, HiddenApplicationIsPassedOver) {
    TestWindow::Options a;
    a.pid = otherApp;
    a.className = "First";
    TestWindow::Options b;
    b.pid = otherApp + 1;
    b.className = "Second";
    TestWindow::Options ours;
    ours.pid = getpid();
    auto first = window(a);
    auto second = window(b);
    auto panel = window(ours);
    auto& reader = openReader();
    activate(*first);
    activate(*second);
    activate(*panel);
    EXPECT_EQ(reader.frontmostWindow()->id, second->id());

    second->iconify();
    ASSERT_TRUE(waitUntil(
        [&] { return !reader.frontmostWindow() || reader.frontmostWindow()->id != second->id(); }));
    const auto front = reader.frontmostWindow();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->id, first->id());
    EXPECT_EQ(front->appName, "First");
}

TEST_F(X11WindowReaderTest, DialogUtilityAndTransparentWindowsArePassedOver) {
    TestWindow::Options normal;
    normal.pid = otherApp + 2;
    auto behind = window(normal);
    std::vector<std::unique_ptr<TestWindow>> above;
    for (const char* type : {"_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_UTILITY", ""}) {
        TestWindow::Options options = normal;
        options.type = type;
        options.opacity = *type ? -1 : 0;
        above.push_back(window(options));
    }
    activate(*above.back());
    auto& reader = openReader();
    const auto front = reader.frontmostWindow();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->id, behind->id());
    for (const auto& w : above) {
        EXPECT_TRUE(reader.window(w->id()).has_value()) << "still readable by number";
    }
}

TEST_F(X11WindowReaderTest, ClosedWindowReadsAsNone) {
    auto& reader = openReader();
    TestWindow::Options options;
    options.pid = otherApp + 3;
    auto w = window(options);
    const xcb_window_t id = w->id();
    ASSERT_TRUE(reader.window(id).has_value());
    w.reset();
    EXPECT_TRUE(waitUntil([&] { return !reader.window(id).has_value(); }));
}

}  // namespace
}  // namespace orvane
