// TrayClicks.h: where the tray says Orvane's icon was clicked, heard on the session bus.
#pragma once

#include <systemd/sd-bus.h>

#include <chrono>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "WindowSystem/bus/BusError.h"

namespace orvane::bus {

// A global point, in the desktop's layout coordinates.
struct TrayPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TrayPoint&, const TrayPoint&) = default;
};

// A host of status notifier items (swaybar, Plasma's panel) clicks an item by calling its
// Activate or ContextMenu method with the point clicked, and Qt's tray icon drops that point.
// This watch hears the calls to items on a connection of its own that the bus makes a monitor
// of (org.freedesktop.DBus.Monitoring), and keeps those whose destination is a connection of
// this process (its PID, asked once per connection on a second, ordinary connection). The
// monitor sends nothing. One thread at a time; movable, not copyable.
//
//   auto clicks = TrayClicks::watch();          // at start
//   if (auto point = clicks->take(wait)) ...    // when the icon reports a click
class TrayClicks {
public:
    // Watches the session bus (DBUS_SESSION_BUS_ADDRESS). An error when the bus cannot be
    // reached or refuses to make the connection a monitor (another user's bus).
    [[nodiscard]] static std::expected<TrayClicks, BusError> watch();

    TrayClicks(TrayClicks&& other) noexcept
        : m_monitor(std::exchange(other.m_monitor, nullptr)),
          m_lookUp(std::exchange(other.m_lookUp, nullptr)),
          m_ours(std::move(other.m_ours)),
          m_last(other.m_last) {}
    TrayClicks& operator=(TrayClicks&& other) noexcept;
    TrayClicks(const TrayClicks&) = delete;
    TrayClicks& operator=(const TrayClicks&) = delete;
    ~TrayClicks();

    // The point of the latest click that arrived since the last take(), waiting up to `wait`
    // for one when none has (the host's call reaches the icon and this watch separately, in
    // either order). None when no click arrives in time or the bus went away.
    [[nodiscard]] std::optional<TrayPoint> take(std::chrono::milliseconds wait);

private:
    TrayClicks() = default;
    // Reads every message that has arrived; false when the connection is gone.
    bool readArrived();
    // Whether the connection with unique name `destination` is this process's.
    bool isOurs(const std::string& destination);
    void closeAll();

    sd_bus* m_monitor = nullptr;
    sd_bus* m_lookUp = nullptr;
    std::map<std::string, bool> m_ours;
    std::optional<TrayPoint> m_last;
};

}  // namespace orvane::bus
