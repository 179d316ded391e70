// ShellExtension.h: Orvane's GNOME Shell extension as seen from Orvane: typed calls over the
// session bus to the interface of org.orvane.ShellExtension.xml.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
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

// Calls on a connection of its own; blocking, each with a deadline. Signals (presses, focus
// changes, the extension coming and going) are delivered by handleEvents(), which the
// application calls on the main thread when fileDescriptor() becomes readable and before its
// event loop waits (a call may have read them off the socket while waiting for its reply).
class ShellExtension {
public:
    // A move answers once the window has settled; a reply this late means the shell is stuck.
    static constexpr std::chrono::milliseconds moveDeadline{10000};

    // On a new connection to the session bus.
    [[nodiscard]] static std::expected<ShellExtension, bus::BusError> open();
    explicit ShellExtension(bus::BusConnection bus) : m_bus(std::move(bus)) {}

    [[nodiscard]] int fileDescriptor() const { return m_bus.fileDescriptor(); }
    // Runs the handlers of every signal that has arrived; never blocks.
    void handleEvents() { (void)m_bus.process(); }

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
    // Calls `handler` with the action of each press, inside handleEvents().
    [[nodiscard]] std::expected<bus::BusSlot, bus::BusError> onAccelerator(
        std::function<void(std::uint32_t action)> handler);
    // Calls `handler` with the window that got the keyboard focus (none: no window has it),
    // inside handleEvents().
    [[nodiscard]] std::expected<bus::BusSlot, bus::BusError> onFocus(
        std::function<void(std::optional<ShellWindow> window)> handler);
    // Calls `handler` each time the shell shows another workspace, inside handleEvents().
    [[nodiscard]] std::expected<bus::BusSlot, bus::BusError> onWorkspace(
        std::function<void()> handler);
    // Puts Orvane's icon in the top bar with a menu of `items` (their labels), in place of the
    // one shown before; it stays until hideIndicator() or until this connection closes.
    [[nodiscard]] std::expected<void, bus::BusError> showIndicator(
        const std::vector<std::string>& items);
    [[nodiscard]] std::expected<void, bus::BusError> hideIndicator();
    // Calls `handler` inside handleEvents() for each click on that icon (item none) and each
    // item chosen from its menu (the item's index), with the icon's frame.
    [[nodiscard]] std::expected<bus::BusSlot, bus::BusError> onIndicator(
        std::function<void(std::optional<std::size_t> item, const Rect& icon)> handler);
    // Calls `handler` once the extension appears on the bus or leaves it (owner empty).
    [[nodiscard]] std::expected<bus::BusSlot, bus::BusError> onPresence(
        std::function<void(bool present)> handler);

private:
    // A call of `member` with `args`, and its reply read as `Out...`.
    template <typename... Out, typename... In>
    [[nodiscard]] std::expected<std::tuple<Out...>, bus::BusError> call(
        const char* member, std::chrono::milliseconds deadline, const In&... args);
    // The extension's signal `member`, passed to `handler` when it comes from the extension.
    [[nodiscard]] std::expected<bus::BusSlot, bus::BusError> subscribe(
        const char* member, std::function<void(bus::BusMessage&)> handler);

    bus::BusConnection m_bus;
};

}  // namespace orvane::gnome
