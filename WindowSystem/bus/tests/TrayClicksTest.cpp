// TrayClicksTest.cpp: the points of the clicks a status notifier host reports, on a private
// session bus (the test runs inside dbus-run-session): this process's items only.
#include "WindowSystem/bus/TrayClicks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "WindowSystem/bus/BusConnection.h"

namespace orvane::bus {
namespace {

using namespace std::chrono_literals;

// Generous: the bus answers in microseconds, a loaded machine may take seconds.
constexpr auto patience = 20s;

BusConnection connect() {
    auto connection = BusConnection::session();
    EXPECT_TRUE(connection.has_value()) << connection.error().message;
    return std::move(*connection);
}

// The host's call of `member` to the item on the connection `destination`.
void click(BusConnection& host, const std::string& destination, const char* member, int x, int y) {
    auto call =
        host.methodCall({destination, "/StatusNotifierItem", "org.kde.StatusNotifierItem", member},
                        std::int32_t{x}, std::int32_t{y});
    ASSERT_TRUE(call.has_value()) << call.error().message;
    ASSERT_TRUE(host.send(*call).has_value());
}

TEST(TrayClicksTest, TheLatestClickOnThisProcesssItemIsTakenOnce) {
    auto item = connect();  // the connection the tray icon lives on
    auto host = connect();
    auto clicks = TrayClicks::watch();
    ASSERT_TRUE(clicks.has_value()) << clicks.error().message;
    EXPECT_EQ(clicks->take(0ms), std::nullopt);

    click(host, item.uniqueName(), "Activate", 1, 2);
    click(host, item.uniqueName(), "Activate", 1430, 10);
    EXPECT_EQ(clicks->take(patience), (TrayPoint{1430, 10}));
    EXPECT_EQ(clicks->take(0ms), std::nullopt);

    click(host, item.uniqueName(), "ContextMenu", -5, 3352);
    EXPECT_EQ(clicks->take(patience), (TrayPoint{-5, 3352}));
}

TEST(TrayClicksTest, ClicksOnAnotherProcesssItemsAreNotTaken) {
    auto host = connect();
    auto clicks = TrayClicks::watch();
    ASSERT_TRUE(clicks.has_value()) << clicks.error().message;
    // The bus's own connection stands for another program's item.
    click(host, "org.freedesktop.DBus", "Activate", 7, 8);
    EXPECT_EQ(clicks->take(300ms), std::nullopt);
}

}  // namespace
}  // namespace orvane::bus
