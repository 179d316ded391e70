// ShellExtension.cpp: the calls, and the extension's window and monitor tuples read into
// values.
#include "WindowSystem/gnome/ShellExtension.h"

#include <tuple>

namespace orvane::gnome {
namespace {

// Wraps one bus connection in typed calls and signal subscriptions. A method call goes through
// call(), which sends the arguments, waits for the reply and reads it as a tuple; helpers then
// turn that tuple into a ShellWindow, a ShellMonitor or a single value. The extension's signals go
// through subscribe(), which checks the sender before the payload is read and handed on. Bus
// errors travel back to the caller unchanged, but a signal whose payload cannot be read is
// dropped, since nobody is waiting for it.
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

// The bus carries whole 32-bit coordinates; a double holds each of them exactly, so frames read
// twice compare equal.
ShellWindow windowFrom(const WindowTuple& t) {
    const auto& [id, pid, app, x, y, width, height] = t;
    return {id, pid, app, Rect{double(x), double(y), double(width), double(height)}};
}

// D-Bus has no optional value, so the reply carries a flag and a window tuple in either case. The
// tuple means something only when the flag is true. Callers get three outcomes: an error, no
// window, or a window.
std::expected<std::optional<ShellWindow>, bus::BusError> foundWindow(
    const std::expected<std::tuple<bool, WindowTuple>, bus::BusError>& values) {
    if (!values) {
        return std::unexpected(values.error());
    }
    const auto& [found, window] = *values;
    if (!found) {
        return std::nullopt;
    }
    return windowFrom(window);
}

// The one value of a reply.
template <typename T>
std::expected<T, bus::BusError> first(const std::expected<std::tuple<T>, bus::BusError>& values) {
    if (!values) {
        return std::unexpected(values.error());
    }
    return std::get<0>(*values);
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
    // A lookup that fails also counts as not present.
    return m_bus.nameOwner(extensionBusName).has_value();
}

// The types given in angle brackets are the reply's, and the argument types are deduced:
// call<bool, WindowTuple>("Window", deadline, id) sends one 64-bit id and reads a flag and a
// window. The definition can stay in this source file because the template is private and used
// only here.
template <typename... Out, typename... In>
std::expected<std::tuple<Out...>, bus::BusError> ShellExtension::call(
    const char* member, std::chrono::milliseconds deadline, const In&... args) {
    auto reply = m_bus.call(method(member), deadline, args...);
    if (!reply) {
        return std::unexpected(reply.error());
    }
    // The word template is needed because the type of the reply depends on the arguments; without
    // it the < would be parsed as less-than.
    return reply->template read<Out...>();
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::subscribe(
    const char* member, std::function<void(bus::BusMessage&)> handler) {
    // Signals come from the extension's own connection alone; a program that sends one of the
    // same name is ignored (the presses, for one, are sent to this connection alone).
    return m_bus.subscribe({"", objectPath, interfaceName, member},
                           [this, handler = std::move(handler)](bus::BusMessage& signal) {
                               // The owner is looked up for each signal rather than remembered, so
                               // an extension that comes back on a new connection is recognised
                               // without subscribing again. The sender of a signal is a unique
                               // connection name, which is why it is compared with the owner and
                               // not with the well-known name. With no owner the signal is
                               // dropped.
                               const auto owner = m_bus.nameOwner(extensionBusName);
                               if (owner && *owner == signal.sender()) {
                                   handler(signal);
                               }
                           });
}

std::expected<std::optional<ShellWindow>, bus::BusError> ShellExtension::focusedWindow() {
    return foundWindow(
        call<bool, WindowTuple>("FocusedWindow", bus::BusConnection::defaultDeadline));
}

std::expected<std::vector<ShellWindow>, bus::BusError> ShellExtension::windows() {
    auto values = call<std::vector<WindowTuple>>("Windows", bus::BusConnection::defaultDeadline);
    if (!values) {
        return std::unexpected(values.error());
    }
    std::vector<ShellWindow> windows;
    // The extension's order is kept, since callers rely on the front-most window coming first.
    for (const auto& t : std::get<0>(*values)) {
        windows.push_back(windowFrom(t));
    }
    return windows;
}

std::expected<std::optional<ShellWindow>, bus::BusError> ShellExtension::window(std::uint64_t id) {
    return foundWindow(call<bool, WindowTuple>("Window", bus::BusConnection::defaultDeadline, id));
}

std::expected<std::vector<ShellMonitor>, bus::BusError> ShellExtension::monitors() {
    auto values = call<std::vector<MonitorTuple>>("Monitors", bus::BusConnection::defaultDeadline);
    if (!values) {
        return std::unexpected(values.error());
    }
    std::vector<ShellMonitor> monitors;
    // The names follow the order of the tuple: the index, then the whole area, then the work area.
    for (const auto& [index, gx, gy, gw, gh, wx, wy, ww, wh] : std::get<0>(*values)) {
        monitors.push_back({index, Rect{double(gx), double(gy), double(gw), double(gh)},
                            Rect{double(wx), double(wy), double(ww), double(wh)}});
    }
    return monitors;
}

std::expected<bool, bus::BusError> ShellExtension::moveResizeFrame(std::uint64_t id,
                                                                   const Rect& frame) {
    // The casts drop the fraction toward zero, so 100.7 is sent as 100 and -0.5 as 0. The values
    // must fit 32 bits, as converting a larger double is undefined.
    return first(call<bool>("MoveResizeFrame", moveDeadline, id, static_cast<std::int32_t>(frame.x),
                            static_cast<std::int32_t>(frame.y),
                            static_cast<std::int32_t>(frame.width),
                            static_cast<std::int32_t>(frame.height)));
}

std::expected<std::uint32_t, bus::BusError> ShellExtension::grabAccelerator(
    const std::string& accelerator) {
    // A combination that is taken comes back as the value 0, not as an error, so a caller has to
    // check both.
    return first(
        call<std::uint32_t>("GrabAccelerator", bus::BusConnection::defaultDeadline, accelerator));
}

std::expected<bool, bus::BusError> ShellExtension::ungrabAccelerator(std::uint32_t action) {
    return first(call<bool>("UngrabAccelerator", bus::BusConnection::defaultDeadline, action));
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::onAccelerator(
    std::function<void(std::uint32_t action)> handler) {
    return subscribe("AcceleratorActivated",
                     [handler = std::move(handler)](bus::BusMessage& signal) {
                         if (auto values = signal.read<std::uint32_t>()) {
                             handler(std::get<0>(*values));
                         }
                     });
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::onFocus(
    std::function<void(std::optional<ShellWindow> window)> handler) {
    return subscribe("FocusChanged", [handler = std::move(handler)](bus::BusMessage& signal) {
        // An unreadable signal is dropped, whereas a readable one that says no window has the
        // focus still reaches the handler, as an empty optional.
        if (auto window = foundWindow(signal.read<bool, WindowTuple>())) {
            handler(*window);
        }
    });
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::onWorkspace(
    std::function<void()> handler) {
    return subscribe("WorkspaceChanged",
                     [handler = std::move(handler)](bus::BusMessage&) { handler(); });
}

std::expected<void, bus::BusError> ShellExtension::showIndicator(
    const std::vector<std::string>& items) {
    // The empty brackets mean that no value is expected in the reply; only success or the error is
    // passed on.
    auto values = call<>("ShowIndicator", bus::BusConnection::defaultDeadline, items);
    if (!values) {
        return std::unexpected(values.error());
    }
    return {};
}

std::expected<void, bus::BusError> ShellExtension::hideIndicator() {
    auto values = call<>("HideIndicator", bus::BusConnection::defaultDeadline);
    if (!values) {
        return std::unexpected(values.error());
    }
    return {};
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::onIndicator(
    std::function<void(std::optional<std::size_t> item, const Rect& icon)> handler) {
    using Frame = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
    return subscribe("IndicatorActivated", [handler = std::move(handler)](bus::BusMessage& signal) {
        auto values = signal.read<std::int32_t, Frame>();
        if (!values) {
            return;
        }
        const auto& [item, frame] = *values;
        const auto& [x, y, width, height] = frame;
        handler(
            item < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(item)),
            Rect{double(x), double(y), double(width), double(height)});
    });
}

std::expected<bus::BusSlot, bus::BusError> ShellExtension::onPresence(
    std::function<void(bool present)> handler) {
    // This signal is sent by the bus itself, so it is subscribed to directly: the sender check in
    // subscribe() would drop it.
    return m_bus.subscribe({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "NameOwnerChanged"},
                           [handler = std::move(handler)](bus::BusMessage& signal) {
                               auto values = signal.read<std::string, std::string, std::string>();
                               // The bus reports a change of any name, hence the filter. The three
                               // strings are the name, its old owner and its new owner; an empty
                               // new owner means the extension has left. A direct handover from
                               // one owner to another reports true again.
                               if (values && std::get<0>(*values) == extensionBusName) {
                                   handler(!std::get<2>(*values).empty());
                               }
                           });
}

}  // namespace orvane::gnome
