// DesktopWindowReaderTest.cpp: the reader's choices on a fake window server.
#include "WindowSystem/DesktopWindowReader.h"

#include <gtest/gtest.h>

#include "WindowSystem/ScreenCoordinates.h"
#include "WindowSystem/tests/FakeWindowServer.h"

namespace orvane {
namespace {

using testing::FakeWindowServer;

constexpr std::int32_t own = 100;
constexpr std::int32_t appA = 201;
constexpr std::int32_t appB = 202;
constexpr std::int32_t appC = 203;

class DesktopWindowReaderTest : public ::testing::Test {
protected:
    DesktopWindowReaderTest() {
        server.mainBounds = {0, 0, 1440, 900};
        // Front to back: Orvane's panel, then A, B and C.
        server.addWindow(1, own, {10, 10, 300, 200});
        server.addWindow(2, appA, {20, 30, 400, 300});
        server.addWindow(3, appB, {40, 50, 500, 400});
        server.addWindow(4, appC, {60, 70, 600, 500});
    }

    std::optional<std::uint32_t> frontmostNumber(DesktopWindowReader& reader) {
        auto window = reader.frontmostWindow();
        return window ? std::optional(window->id) : std::nullopt;
    }

    FakeWindowServer server;
};

TEST_F(DesktopWindowReaderTest, ActiveOtherApplicationGivesItsFrontmostWindow) {
    server.active = appB;
    DesktopWindowReader reader(server, own);
    const auto window = reader.frontmostWindow();
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(*window, (WindowSnapshot{3, appB, "app202", {40, 50, 500, 400}}));
}

TEST_F(DesktopWindowReaderTest, WhileOrvaneIsActiveThePreviouslyActiveApplicationCounts) {
    server.active = appC;
    DesktopWindowReader reader(server, own);
    server.activate(own);
    EXPECT_EQ(frontmostNumber(reader), 4u);
}

TEST_F(DesktopWindowReaderTest, StartedWhileOrvaneIsActiveSeedsWithTheFrontmostOtherOwner) {
    server.active = own;
    DesktopWindowReader reader(server, own);
    ASSERT_EQ(reader.recentApplications().size(), 1u);
    EXPECT_EQ(reader.recentApplications().front().processID, appA);
    EXPECT_EQ(frontmostNumber(reader), 2u);
}

TEST_F(DesktopWindowReaderTest, HiddenOrTerminatedRecentApplicationIsPassedOver) {
    server.active = appA;
    DesktopWindowReader reader(server, own);
    server.activate(appB);
    server.activate(appC);
    server.activate(own);
    server.applications.at(appC).hidden = true;
    EXPECT_EQ(frontmostNumber(reader), 3u);
    server.applications.at(appB).terminated = true;
    EXPECT_EQ(frontmostNumber(reader), 2u);
    server.applications.at(appA).hidden = true;
    EXPECT_EQ(reader.frontmostWindow(), std::nullopt);
}

TEST_F(DesktopWindowReaderTest, RecentKeepsOneEntryPerApplicationAndDropsTerminated) {
    server.active = appA;
    DesktopWindowReader reader(server, own);
    server.activate(appB);
    server.activate(own);
    server.applications.at(appA).terminated = true;
    server.activate(appC);
    server.activate(appB);
    std::vector<std::int32_t> order;
    for (const auto& app : reader.recentApplications()) {
        order.push_back(app.processID);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{appB, appC}));
}

TEST_F(DesktopWindowReaderTest, OnlyNormalVisibleOnScreenWindowsCanBeFrontmost) {
    struct Case {
        const char* name;
        std::int32_t layer;
        double alpha;
        bool onScreen;
        bool complete;
    };
    const Case cases[] = {
        {"floating panel", windowLevel(WindowLevelKey::floating), 1.0, true, true},
        {"modal dialog", windowLevel(WindowLevelKey::modalPanel), 1.0, true, true},
        {"fully transparent", windowLevel(WindowLevelKey::normal), 0.0, true, true},
        {"iconified", windowLevel(WindowLevelKey::normal), 1.0, false, true},
        {"without a process", windowLevel(WindowLevelKey::normal), 1.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowServer only;
        only.active = appA;
        auto& w = only.addWindow(7, appA, {0, 0, 100, 100}, c.layer, c.alpha);
        w.onScreen = c.onScreen;
        if (!c.complete) {
            w.info.ownerPID.reset();
        }
        DesktopWindowReader reader(only, own);
        EXPECT_EQ(reader.frontmostWindow(), std::nullopt);
        only.addWindow(8, appA, {5, 5, 50, 50});
        EXPECT_EQ(frontmostNumber(reader), 8u) << "a normal window behind it is found";
    }
}

TEST_F(DesktopWindowReaderTest, WindowByNumberIgnoresLevelOpacityAndState) {
    auto& panel = server.addWindow(9, appA, {1, 2, 3, 4}, windowLevel(WindowLevelKey::floating), 0);
    panel.onScreen = false;
    DesktopWindowReader reader(server, own);
    EXPECT_EQ(reader.window(9), (WindowSnapshot{9, appA, "app201", {1, 2, 3, 4}}));
    EXPECT_EQ(reader.window(1)->processID, own) << "our own windows can be read back";
    EXPECT_EQ(reader.window(42), std::nullopt);
}

TEST_F(DesktopWindowReaderTest, UnavailableWindowListGivesNoWindows) {
    server.active = appA;
    DesktopWindowReader reader(server, own);
    server.listAvailable = false;
    EXPECT_EQ(reader.frontmostWindow(), std::nullopt);
    EXPECT_EQ(reader.window(2), std::nullopt);
}

TEST_F(DesktopWindowReaderTest, DestructionStopsFollowingActivations) {
    {
        DesktopWindowReader reader(server, own);
        EXPECT_TRUE(server.hasHandler());
    }
    EXPECT_FALSE(server.hasHandler());
}

TEST(DesktopWindowReaderDisplaysTest, ScreensBecomeDisplaysInGlobalCoordinates) {
    FakeWindowServer server;
    server.mainBounds = {0, 0, 1440, 900};
    // In bottom-left coordinates: the main screen with a 30-point dock at its bottom, a second
    // screen to its right whose top is 180 points higher, and one without a number.
    server.screenList = {
        {7, {0, 0, 1440, 900}, {0, 30, 1440, 870}},
        {9, {1440, -180, 1920, 1080}, {1440, -180, 1920, 1050}},
        {std::nullopt, {0, 900, 800, 600}, {0, 900, 800, 600}},
    };
    DesktopWindowReader reader(server, own);
    EXPECT_EQ(reader.displays(),
              (std::vector<Display>{{7, {0, 0, 1440, 900}, {0, 0, 1440, 870}},
                                    {9, {1440, 0, 1920, 1080}, {1440, 30, 1920, 1050}}}));
}

TEST(DesktopWindowReaderDisplaysTest, UsableAreaNeverReachesUnderATallMenuBar) {
    FakeWindowServer server;
    server.mainBounds = {0, 0, 1440, 900};
    constexpr std::int32_t agent = 50;
    server.applications[agent] = {{agent, "bar", "com.apple.MenuBarAgent"}};
    const auto menu = windowLevel(WindowLevelKey::mainMenu);
    // The visible frame leaves 25 points at the top of each screen; the main screen's bar is
    // 37 high, the second screen's only 24.
    server.screenList = {
        {1, {0, 0, 1440, 900}, {0, 0, 1440, 875}},
        {2, {1440, 0, 1440, 900}, {1440, 0, 1440, 875}},
    };
    server.windows.push_back({WindowInfo{70, agent, "bar", menu, 1.0, Rect{0, 0, 1440, 37}}});
    server.windows.push_back({WindowInfo{71, agent, "bar", menu, 1.0, Rect{1440, 0, 1440, 24}}});
    // A window of another process at the same place is no menu bar.
    server.addWindow(72, appA, {1440, 0, 1440, 60}, menu);
    DesktopWindowReader reader(server, own);
    const auto displays = reader.displays();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].usableFrame, (Rect{0, 37, 1440, 863}));
    EXPECT_EQ(displays[1].usableFrame, (Rect{1440, 25, 1440, 875}));
}

TEST(ScreenCoordinatesTest, ConversionIsItsOwnInverseAndPutsHigherScreensAtNegativeY) {
    FakeWindowServer server;
    server.mainBounds = {0, 0, 1440, 900};
    const Rect above{200, 900, 1920, 1080};  // bottom-left: directly above the main display
    EXPECT_EQ(ScreenCoordinates::global(above, server), (Rect{200, -1080, 1920, 1080}));
    EXPECT_EQ(ScreenCoordinates::cocoa(ScreenCoordinates::global(above, server), server), above);
    server.mainBounds = {0, 0, 1440, 1000};
    EXPECT_EQ(ScreenCoordinates::global(above, server).y, -980) << "H is read at each call";
}

}  // namespace
}  // namespace orvane
