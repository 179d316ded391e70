// DesktopWindowReaderTest.cpp: the reader's rules on a fake desktop's facts.
#include "WindowSystem/DesktopWindowReader.h"

#include <gtest/gtest.h>

#include "WindowSystem/tests/FakeDesktopWindowReader.h"

namespace orvane {
namespace {

using testing::FakeDesktopWindowReader;

// Process ids, kept apart from the window ids 1 to 9 so that a mix-up shows. The fake names an
// application after its id: 202 is "app202".
constexpr std::int32_t own = 100;
constexpr std::int32_t appA = 201;
constexpr std::int32_t appB = 202;
constexpr std::int32_t appC = 203;

class DesktopWindowReaderTest : public ::testing::Test {
protected:
    // The order of adding is the stacking order, front first, and the tests count on it. The
    // active application is left to each test, which sets it before start().
    DesktopWindowReaderTest() {
        // Front to back: Orvane's panel, then A, B and C.
        desktop.addWindow(1, own, {10, 10, 300, 200});
        desktop.addWindow(2, appA, {20, 30, 400, 300});
        desktop.addWindow(3, appB, {40, 50, 500, 400});
        desktop.addWindow(4, appC, {60, 70, 600, 500});
    }

    std::optional<std::uint32_t> frontmostNumber() {
        auto window = desktop.frontmostWindow();
        return window ? std::optional(window->id) : std::nullopt;
    }

    // Made with the process id that the reader is to take for its own.
    FakeDesktopWindowReader desktop{own};
};

// Window 3 is found although windows 1 and 2 stand in front of it: the active application decides
// first, the stacking only among its windows.
TEST_F(DesktopWindowReaderTest, ActiveOtherApplicationGivesItsFrontmostWindow) {
    desktop.active = appB;
    desktop.start();
    const auto window = desktop.frontmostWindow();
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(*window, (WindowSnapshot{3, appB, "app202", {40, 50, 500, 400}}));
}

// C's window is the rearmost, so 4 can only come from remembering C, not from the stacking order.
TEST_F(DesktopWindowReaderTest, WhileOrvaneIsActiveThePreviouslyActiveApplicationCounts) {
    desktop.active = appC;
    desktop.start();
    desktop.activate(own);
    EXPECT_EQ(frontmostNumber(), 4u);
}

// With nothing remembered yet, the list is walked from the front: window 1 is our own and skipped,
// window 2 makes A the first entry.
TEST_F(DesktopWindowReaderTest, StartedWhileOrvaneIsActiveSeedsWithTheFrontmostOtherOwner) {
    desktop.active = own;
    desktop.start();
    EXPECT_EQ(desktop.recentApplications(), std::vector{appA});
    EXPECT_EQ(frontmostNumber(), 2u);
}

// After the activations the order is C, B, A, latest first. Hiding C leaves B with window 3,
// ending B leaves A with window 2, and hiding A leaves nothing: our own panel is never offered
// instead.
TEST_F(DesktopWindowReaderTest, HiddenOrTerminatedRecentApplicationIsPassedOver) {
    desktop.active = appA;
    desktop.start();
    desktop.activate(appB);
    desktop.activate(appC);
    desktop.activate(own);
    desktop.hide(appC);
    EXPECT_EQ(frontmostNumber(), 3u);
    desktop.terminate(appB);
    EXPECT_EQ(frontmostNumber(), 2u);
    desktop.hide(appA);
    EXPECT_EQ(desktop.frontmostWindow(), std::nullopt);
}

// Step by step the list is A; then B, A; unchanged by our own activation; B once A has ended; C,
// B; and at last B, C, where B has moved to the front instead of being entered twice.
TEST_F(DesktopWindowReaderTest, RecentKeepsOneEntryPerApplicationAndDropsTerminated) {
    desktop.active = appA;
    desktop.start();
    desktop.activate(appB);
    desktop.activate(own);
    desktop.terminate(appA);
    desktop.activate(appC);
    desktop.activate(appB);
    EXPECT_EQ(desktop.recentApplications(), (std::vector<std::int32_t>{appB, appC}));
}

TEST_F(DesktopWindowReaderTest, OnlyOrdinaryShownOpaqueWindowsCanBeFrontmost) {
    struct Case {
        const char* name;
        void (*change)(DesktopWindow&);
    };
    const Case cases[] = {
        {"dialog, utility window or panel", [](DesktopWindow& w) { w.ordinary = false; }},
        {"fully transparent", [](DesktopWindow& w) { w.transparent = true; }},
        {"minimized", [](DesktopWindow& w) { w.minimized = true; }},
        {"on another desktop", [](DesktopWindow& w) { w.elsewhere = true; }},
        {"without a process", [](DesktopWindow& w) { w.processID.reset(); }},
        {"without an application name", [](DesktopWindow& w) { w.appName.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh desktop for each case, so that the changed window is the only one until window 8
        // joins it.
        FakeDesktopWindowReader only(own);
        only.active = appA;
        c.change(only.addWindow(7, appA, {0, 0, 100, 100}));
        only.start();
        EXPECT_EQ(only.frontmostWindow(), std::nullopt);
        // Added after start() and still found, so the window list is read anew for each question.
        only.addWindow(8, appA, {5, 5, 50, 50});
        const auto front = only.frontmostWindow();
        EXPECT_EQ(front ? std::optional(front->id) : std::nullopt, 8u)
            << "an ordinary window behind it is found";
    }
}

// Looking a window up by number skips the filters for the frontmost one, but a window without a
// process still gives none, as a snapshot has to name its process.
TEST_F(DesktopWindowReaderTest, WindowByNumberIgnoresKindOpacityAndState) {
    auto& panel = desktop.addWindow(9, appA, {1, 2, 3, 4});
    panel.ordinary = false;
    panel.transparent = true;
    panel.minimized = true;
    desktop.start();
    EXPECT_EQ(desktop.window(9), (WindowSnapshot{9, appA, "app201", {1, 2, 3, 4}}));
    EXPECT_EQ(desktop.window(1)->processID, own) << "our own windows can be read back";
    EXPECT_EQ(desktop.window(42), std::nullopt);
    // Window 9 was added last, so it is the back of the list.
    desktop.windowList.back().processID.reset();
    EXPECT_EQ(desktop.window(9), std::nullopt) << "incomplete";
}

TEST_F(DesktopWindowReaderTest, UnavailableWindowListGivesNoWindows) {
    desktop.active = appA;
    desktop.start();
    // Turned off only after the start, when A is already known as active: the reader must give
    // nothing rather than something it remembers.
    desktop.listAvailable = false;
    EXPECT_EQ(desktop.frontmostWindow(), std::nullopt);
    EXPECT_EQ(desktop.window(2), std::nullopt);
}

TEST(DesktopWindowReaderDisplaysTest, TheDisplayAtTheOriginComesFirstThenThePrimaryOne) {
    const DesktopMonitor left{9, {-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1050}, false};
    const DesktopMonitor origin{7, {0, 0, 1440, 900}, {0, 0, 1440, 870}, false};
    const DesktopMonitor right{8, {1440, 0, 1920, 1080}, {1440, 30, 1920, 1050}, true};
    const auto display = [](const DesktopMonitor& m) { return Display{m.id, m.frame, m.workArea}; };
    struct Case {
        std::vector<DesktopMonitor> monitors;
        std::vector<std::uint32_t> order;
    };
    // Monitor 7 at the origin goes before 8, though 8 is the primary one; the others keep their
    // given order. Without one at the origin the primary 8 leads, and with neither the given order
    // stays. No monitors give no displays.
    for (const Case& c :
         {Case{{left, right, origin}, {7, 9, 8}}, Case{{left, right}, {8, 9}},
          Case{{left, DesktopMonitor{8, right.frame, right.workArea, false}}, {9, 8}},
          Case{{}, {}}}) {
        FakeDesktopWindowReader desktop(own);
        desktop.monitorList = c.monitors;
        std::vector<std::uint32_t> order;
        for (const Display& d : desktop.displays()) {
            order.push_back(d.id);
            const auto given = std::ranges::find(c.monitors, d.id, &DesktopMonitor::id);
            EXPECT_EQ(d, display(*given));
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST(DesktopWindowReaderDisplaysTest, TheUsableAreaStaysInsideItsDisplay) {
    FakeDesktopWindowReader desktop(own);
    // A work area that spills over the monitor's left and bottom edges, and one that misses it.
    desktop.monitorList = {{1, {0, 0, 1440, 900}, {-100, 25, 1600, 900}, false},
                           {2, {1440, 0, 1440, 900}, {0, 0, 100, 100}, false}};
    const auto displays = desktop.displays();
    ASSERT_EQ(displays.size(), 2u);
    // The work area spans x -100 to 1500 and y 25 to 925; cut to the monitor this is 0 to 1440 and
    // 25 to 900, hence a height of 875.
    EXPECT_EQ(displays[0].usableFrame, (Rect{0, 25, 1440, 875}));
    // Across, 0 to 100 does not meet 1440 to 2880, so the width stops at 0 instead of going
    // negative. Each axis is cut by itself, so the height keeps its 100.
    EXPECT_EQ(displays[1].usableFrame.width, 0);
    EXPECT_EQ(displays[1].usableFrame.height, 100);
}

}  // namespace
}  // namespace orvane
