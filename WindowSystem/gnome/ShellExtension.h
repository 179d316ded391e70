// ShellExtension.h: Orvane's GNOME Shell extension as seen from Orvane: typed calls over the
// session bus to the interface of org.orvane.ShellExtension.xml.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem/bus/BusConnection.h"
#include "model/Geometry.h"

namespace orvane::gnome {

// The extension's uuid (its folder under gnome-shell/extensions/) and its bus name.
inline constexpr const char* extensionUuid = "orvane@orvane.org";
inline constexpr const char* extensionBusName = "org.orvane.ShellExtension";

// A window as the extension lists it: mutter's 64-bit id, the owner's process id (0 when
// unknown), its WM class or Wayland app id, and its frame in global coordinates.
struct ShellWindow {
    std::uint64_t id = 0;
    std::int32_t processID = 0;
    std::string app;
    Rect frame;

    friend bool operator==(const ShellWindow&, const ShellWindow&) = default;
};

// A monitor: mutter's index, its whole area and its work area (without the top bar).
struct ShellMonitor {
    std::uint32_t index = 0;
    Rect geometry;
    Rect workArea;

    friend bool operator==(const ShellMonitor&, const ShellMonitor&) = default;
};

// Calls on one connection; blocking, each with a deadline. REQUIRES: `bus` outlives this.
class ShellExtension {
public:
    // A move answers once the window has settled; a reply this late means the shell is stuck.
    static constexpr std::chrono::milliseconds moveDeadline{10000};

    explicit ShellExtension(bus::BusConnection& bus) : m_bus(bus) {}

    // Whether the extension is on the bus now.
    [[nodiscard]] bool isPresent();

    [[nodiscard]] std::expected<std::optional<ShellWindow>, bus::BusError> focusedWindow();
    // Front-most first.
    [[nodiscard]] std::expected<std::vector<ShellWindow>, bus::BusError> windows();
    [[nodiscard]] std::expected<std::optional<ShellWindow>, bus::BusError> window(std::uint64_t id);
    // The primary monitor first.
    [[nodiscard]] std::expected<std::vector<ShellMonitor>, bus::BusError> monitors();
    // Whether the window existed; answers once it has taken `frame` or stopped changing.
    [[nodiscard]] std::expected<bool, bus::BusError> moveResizeFrame(std::uint64_t id,
                                                                     const Rect& frame);
    // The action of the grabbed combination, 0 when it is taken.
    [[nodiscard]] std::expected<std::uint32_t, bus::BusError> grabAccelerator(
        const std::string& accelerator);
    [[nodiscard]] std::expected<bool, bus::BusError> ungrabAccelerator(std::uint32_t action);
    // Calls `handler` with the action of each press, inside BusConnection::process().
    [[nodiscard]] std::expected<bus::BusSlot, bus::BusError> onAccelerator(
        std::function<void(std::uint32_t action)> handler);
    // Calls `handler` once the extension appears on the bus or leaves it (owner empty).
    [[nodiscard]] std::expected<bus::BusSlot, bus::BusError> onPresence(
        std::function<void(bool present)> handler);

private:
    bus::BusConnection& m_bus;
};

}  // namespace orvane::gnome
