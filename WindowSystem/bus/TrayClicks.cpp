// TrayClicks.cpp: BecomeMonitor with a rule for calls to status notifier items, the Activate and
// ContextMenu calls read as they arrive, and GetConnectionUnixProcessID for their destinations.
#include "WindowSystem/bus/TrayClicks.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace orvane::bus {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* itemInterface = "org.kde.StatusNotifierItem";
constexpr std::uint64_t callDeadline = 2'000'000;  // microseconds
// Narrows what the bus forwards to calls on the item interface. The method name is left open
// because a match rule can name just one member and two are wanted, so readArrived() tells them
// apart.
constexpr const char* rule = "type='method_call',interface='org.kde.StatusNotifierItem'";

struct MessageUnref {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// A started client connection to the session bus; `monitor`: one that answers nothing.
int connect(sd_bus** bus, bool monitor) {
    int result = sd_bus_new(bus);
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (result >= 0) {
        // An empty variable is treated like an unset one: both hand over null.
        result = sd_bus_set_address(*bus, address && *address ? address : nullptr);
    }
    if (result >= 0) {
        result = sd_bus_set_bus_client(*bus, 1);
    }
    if (result >= 0 && monitor) {
        // Mode, address and client role have to be set before sd_bus_start, since sd-bus refuses
        // such changes on a started connection.
        result = sd_bus_set_monitor(*bus, 1);
    }
    if (result >= 0) {
        result = sd_bus_start(*bus);
    }
    return result;
}

}  // namespace

std::expected<TrayClicks, BusError> TrayClicks::watch() {
    TrayClicks clicks;
    // Each connection is stored in `clicks` as soon as it exists, so every early return below
    // releases it through the destructor.
    int result = connect(&clicks.m_monitor, true);
    if (result >= 0) {
        result = connect(&clicks.m_lookUp, false);
    }
    if (result < 0) {
        return std::unexpected(BusError::fromResult(result, "connecting to the session bus"));
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // The arguments "asu" are an array of one match rule followed by the flags, which must be 0.
    // The call has to come last on this connection: once it is a monitor, it may not send.
    result = sd_bus_call_method(clicks.m_monitor, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus.Monitoring", "BecomeMonitor", &error, nullptr,
                                "asu", 1, rule, 0u);
    if (result < 0) {
        // The bus's own error name is preferred. Without one the failure was local, and the errno
        // in `result` is translated instead. The strings are copied before the error is freed.
        BusError failure = sd_bus_error_is_set(&error)
                               ? BusError{error.name, error.message ? error.message : ""}
                               : BusError::fromResult(result, "BecomeMonitor");
        sd_bus_error_free(&error);
        return std::unexpected(std::move(failure));
    }
    return clicks;
}

TrayClicks& TrayClicks::operator=(TrayClicks&& other) noexcept {
    // Without this check a self-assignment would close the very connections it is meant to keep.
    if (this != &other) {
        closeAll();
        m_monitor = std::exchange(other.m_monitor, nullptr);
        m_lookUp = std::exchange(other.m_lookUp, nullptr);
        m_ours = std::move(other.m_ours);
        m_last = other.m_last;
    }
    return *this;
}

TrayClicks::~TrayClicks() {
    closeAll();
}

void TrayClicks::closeAll() {
    // Both calls return null, so closing again is harmless. The look-up connection also writes out
    // what is still queued; the monitor has nothing to send.
    m_monitor = sd_bus_close_unref(m_monitor);
    m_lookUp = sd_bus_flush_close_unref(m_lookUp);
}

// Asks the bus for the PID behind `destination` and compares it with this process's. A failure at
// any step counts as not ours. The outcome is remembered either way, so one name costs at most one
// round trip, which blocks for up to two seconds.
bool TrayClicks::isOurs(const std::string& destination) {
    if (const auto known = m_ours.find(destination); known != m_ours.end()) {
        return known->second;
    }
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* call = nullptr;
    int result = sd_bus_message_new_method_call(m_lookUp, &call, "org.freedesktop.DBus",
                                                "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                "GetConnectionUnixProcessID");
    const Message owned(call);
    if (result >= 0) {
        result = sd_bus_message_append(call, "s", destination.c_str());
    }
    if (result >= 0) {
        result = sd_bus_call(m_lookUp, call, callDeadline, &error, &reply);
    }
    sd_bus_error_free(&error);
    const Message answer(reply);
    std::uint32_t pid = 0;
    const bool ours = result >= 0 && sd_bus_message_read(reply, "u", &pid) > 0 &&
                      pid == static_cast<std::uint32_t>(getpid());
    m_ours[destination] = ours;
    return ours;
}

bool TrayClicks::readArrived() {
    for (;;) {
        sd_bus_message* received = nullptr;
        // One call handles at most one message and may report progress without handing one over,
        // so the loop goes on until the result is 0, meaning nothing is left to do.
        const int result = sd_bus_process(m_monitor, &received);
        const Message message(received);
        if (result < 0) {
            return false;
        }
        const char* destination = message ? sd_bus_message_get_destination(message.get()) : nullptr;
        // The cheap checks on the message come first, because isOurs() may have to wait for the
        // bus.
        if (destination &&
            (sd_bus_message_is_method_call(message.get(), itemInterface, "Activate") > 0 ||
             sd_bus_message_is_method_call(message.get(), itemInterface, "ContextMenu") > 0) &&
            isOurs(destination)) {
            std::int32_t x = 0;
            std::int32_t y = 0;
            if (sd_bus_message_read(message.get(), "ii", &x, &y) > 0) {
                // A later click overwrites an earlier one that was not taken yet. A call whose
                // arguments are not two int32 values leaves the point as it was.
                m_last = TrayPoint{x, y};
            }
        }
        if (result == 0) {
            return true;
        }
    }
}

std::optional<TrayPoint> TrayClicks::take(std::chrono::milliseconds wait) {
    // A moved-from watch has no connection and reports no click.
    if (!m_monitor) {
        return std::nullopt;
    }
    const auto until = Clock::now() + wait;
    while (readArrived() && !m_last) {
        // The time left is computed anew on each round, so unrelated calls do not extend the wait.
        // With 100 ms allowed and a foreign click after 30 ms, the next wait lasts at most 70 ms.
        // With a wait of zero, messages that have already arrived are still read once.
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now()).count();
        if (left <= 0 || sd_bus_wait(m_monitor, static_cast<std::uint64_t>(left)) < 0) {
            break;
        }
    }
    // Handing the point out empties m_last, so one click is reported once. A point read just
    // before the connection failed is still delivered.
    return std::exchange(m_last, std::nullopt);
}

}  // namespace orvane::bus
