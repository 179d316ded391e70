// ShellExtension.cpp: the calls, and the extension's window and monitor tuples read into
// values.
#include "WindowSystem/gnome/ShellExtension.h"

#include <tuple>

namespace orvane::gnome {
namespace {

const char* const objectPath = "/org/orvane/ShellExtension";
const char* const interfaceName = "org.orvane.ShellExtension";

// (id, pid, application, x, y, width, height)
using WindowTuple = std::tuple<std::uint64_t, std::int32_t, std::string, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t>;
// (index, geometry x, y, width, height, work area x, y, width, height)
using MonitorTuple =
    std::tuple<std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
               std::int32_t, std::int32_t, std::int32_t>;

bus::BusMethodAddress method(const char* member) {
    return {extensionBusName, objectPath, interfaceName, member};
}

ShellWindow windowFrom(const WindowTuple& t) {
    const auto& [id, pid, app, x, y, width, height] = t;
    return {id, pid, app, Rect{double(x), double(y), double(width), double(height)}};
}

std::expected<std::optional<ShellWindow>, bus::BusError> foundWindow(
    std::expected<bus::BusMessage, bus::BusError> reply) {
    if (!reply) {
        return std::unexpected(reply.error());
    }
    auto values = reply->read<bool, WindowTuple>();
    if (!values) {
        return std::unexpected(values.error());
    }
    const auto& [found, window] = *values;
    if (!found) {
        return std::nullopt;
    }
    return windowFrom(window);
}

}  // namespace

std::expected<ShellExtension, bus::BusError> ShellExtension::open() {
    auto bus = bus::BusConnection::session();
    if (!bus) {
        return std::unexpected(bus.error());
    }
    return ShellExtension(std::move(*bus));
}

bool ShellExtension::isPresent() {
    return m_bus.nameOwner(extensionBusName).has_value();
}

std::expected<std::optional<ShellWindow>, bus::BusError> ShellExtension::focusedWindow() {
    return foundWindow(m_bus.call(method("FocusedWindow"), bus::BusConnection::defaultDeadline));
}

std::expected<std::vector<ShellWindow>, bus::BusError> ShellExtension::windows() {
    auto reply = m_bus.call(method("Windows"), bus::BusConnection::defaultDeadline);
    if (!reply) {
        return std::unexpected(reply.error());
    }
    auto values = reply->read<std::vector<WindowTuple>>();
    if (!values) {
        return std::unexpected(values.error());
    }
    std::vector<ShellWindow> windows;
    for (const auto& t : std::get<0>(*values)) {
        windows.push_back(windowFrom(t));
    }
    return windows;
}

std::expected<std::optional<ShellWindow>, bus::BusError> ShellExtension::window(std::uint64_t id) {
    return foundWindow(m_bus.call(method("Window"), bus::BusConnection::defaultDeadline, id));
}

std::expected<std::vector<ShellMonitor>, bus::BusError> ShellExtension::monitors() {
    auto reply = m_bus.call(method("Monitors"), bus::BusConnection::defaultDeadline);
    if (!reply) {
        return std::unexpected(reply.error());
    }
    auto values = reply->read<std::vector<MonitorTuple>>();
    if (!values) {
        return std::unexpected(values.error());
    }
    std::vector<ShellMonitor> monitors;
    for (const auto& [index, gx, gy, gw, gh, wx, wy, ww, wh] : std::get<0>(*values)) {
        monitors.push_back({index, Rect{double(gx), double(gy), double(gw), double(gh)},
                            Rect{double(wx), double(wy), double(ww), double(wh)}});
    }
    return monitors;
}

std::expected<bool, bus::BusError> ShellExtension::moveResizeFrame(std::uint64_t id,
                                                                   const Rect& frame) {
    auto reply =
        m_bus.call(method("MoveResizeFrame"), moveDeadline, id, static_cast<std::int32_t>(frame.x),
                   static_cast<std::int32_t>(frame.y), static_cast<std::int32_t>(frame.width),
                   static_cast<std::int32_t>(frame.height));
    if (!reply) {
        return std::unexpected(reply.error());
    }
    auto values = reply->read<bool>();
    if (!values) {
        return std::unexpected(values.error());
    }
    return std::get<0>(*values);
}

std::expected<std::uint32_t, bus::BusError> ShellExtension::grabAccelerator(
    const std::string& accelerator) {
    auto reply =
        m_bus.call(method("GrabAccelerator"), bus::BusConnection::defaultDeadline, accelerator);
    if (!reply) {
        return std::unexpected(reply.error());
    }
    auto values = reply->read<std::uint32_t>();
    if (!values) {
        return std::unexpected(values.error());
    }
    return std::get<0>(*values);
}

std::expected<bool, bus::BusError> ShellExtension::ungrabAccelerator(std::uint32_t action) {
    auto reply =
        m_bus.call(method("UngrabAccelerator"), bus::BusConnection::defaultDeadline, action);
    if (!reply) {
        return std::unexpected(reply.error());
    }
    auto values = reply->read<bool>();
    if (!values) {
        return std::unexpected(values.error());
    }
    return std::get<0>(*values);
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::onAccelerator(
    std::function<void(std::uint32_t action)> handler) {
    // The extension sends the signal to this connection alone; any other sender is ignored.
    return m_bus.subscribe({"", objectPath, interfaceName, "AcceleratorActivated"},
                           [this, handler = std::move(handler)](bus::BusMessage& signal) {
                               const auto owner = m_bus.nameOwner(extensionBusName);
                               if (!owner || *owner != signal.sender()) {
                                   return;
                               }
                               if (auto values = signal.read<std::uint32_t>()) {
                                   handler(std::get<0>(*values));
                               }
                           });
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::onFocus(
    std::function<void(std::optional<ShellWindow> window)> handler) {
    return m_bus.subscribe(
        {"", objectPath, interfaceName, "FocusChanged"},
        [this, handler = std::move(handler)](bus::BusMessage& signal) {
            const auto owner = m_bus.nameOwner(extensionBusName);
            if (!owner || *owner != signal.sender()) {
                return;
            }
            if (auto values = signal.read<bool, WindowTuple>()) {
                const auto& [found, window] = *values;
                handler(found ? std::optional(windowFrom(window)) : std::nullopt);
            }
        });
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::onWorkspace(
    std::function<void()> handler) {
    return m_bus.subscribe({"", objectPath, interfaceName, "WorkspaceChanged"},
                           [this, handler = std::move(handler)](bus::BusMessage& signal) {
                               const auto owner = m_bus.nameOwner(extensionBusName);
                               if (owner && *owner == signal.sender()) {
                                   handler();
                               }
                           });
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::onPresence(
    std::function<void(bool present)> handler) {
    return m_bus.subscribe({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "NameOwnerChanged"},
                           [handler = std::move(handler)](bus::BusMessage& signal) {
                               auto values = signal.read<std::string, std::string, std::string>();
                               if (values && std::get<0>(*values) == extensionBusName) {
                                   handler(!std::get<2>(*values).empty());
                               }
                           });
}

}  // namespace orvane::gnome
