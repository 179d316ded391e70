// BusConnection.h: a connection to a D-Bus bus over sd-bus: calls with a deadline, signal
// subscriptions, names, exported objects, and a descriptor for the caller's main loop.
#pragma once

#include <sys/types.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "WindowSystem/bus/BusError.h"
#include "WindowSystem/bus/BusMessage.h"

namespace orvane::bus {

// Where a method lives: the peer's name, the object, the interface and the method's name.
struct BusMethodAddress {
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
};

// Which signals a subscription receives; an empty field matches anything. `sender` may be a
// well-known name (the bus matches it against that name's owner).
struct BusSignalMatch {
    std::string sender;
    std::string path;
    std::string interface;
    std::string member;
};

// One method of an exported interface. `handler` reads the call's arguments and appends the
// reply's; an error it returns becomes the error reply (with its name and text). The call has
// already been checked against `inSignature`.
struct BusMethod {
    using Handler =
        std::function<std::expected<void, BusError>(BusMessage& call, BusMessage& reply)>;

    std::string name;
    std::string inSignature;
    std::string outSignature;
    Handler handler;
};

// One signal an exported interface declares (for introspection; emitSignal sends it).
struct BusSignal {
    std::string name;
    std::string signature;
};

// An interface exported at an object path.
struct BusInterface {
    std::string path;
    std::string interface;
    std::vector<BusMethod> methods;
    std::vector<BusSignal> signals;
};

// What keeps a subscription or an exported object alive: destroying it unsubscribes or
// withdraws the object. Movable, not copyable; keeps the connection's bus alive (sd-bus counts
// it), so it may outlive the BusConnection object. Default-constructed: holds nothing.
class BusSlot {
public:
    BusSlot() = default;
    BusSlot(sd_bus_slot* slot, std::shared_ptr<void> state)
        : m_slot(slot), m_state(std::move(state)) {}
    BusSlot(BusSlot&& other) noexcept
        : m_slot(std::exchange(other.m_slot, nullptr)), m_state(std::move(other.m_state)) {}
    BusSlot& operator=(BusSlot&& other) noexcept {
        if (this != &other) {
            reset();
            m_slot = std::exchange(other.m_slot, nullptr);
            m_state = std::move(other.m_state);
        }
        return *this;
    }
    BusSlot(const BusSlot&) = delete;
    BusSlot& operator=(const BusSlot&) = delete;
    ~BusSlot() { reset(); }

    [[nodiscard]] bool isActive() const { return m_slot != nullptr; }
    void reset() {
        m_slot = sd_bus_slot_unref(m_slot);
        m_state.reset();
    }

private:
    sd_bus_slot* m_slot = nullptr;
    // The handler the slot's callbacks reach; released after the slot, so no callback runs
    // without it.
    std::shared_ptr<void> m_state;
};

// A connection to the session bus (or to a bus at a given address). Blocking: a call waits for
// its reply up to its deadline; nothing runs on other threads. Handlers (signals, exported
// methods) run only inside process(), on the thread that calls it.
//
// Main loop: watch fileDescriptor() for reading and call process() when it is readable, and
// also once after every call(): while a call waits for its reply, whatever else arrives is
// queued inside the connection, and the descriptor does not show it.
//
// One thread at a time; movable, not copyable. Closing (destruction) flushes what is queued
// for sending.
//
//   auto bus = BusConnection::session();
//   auto reply = bus->call({"org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
//                           "loadScript"}, std::chrono::seconds(5), file, name);
class BusConnection {
public:
    // How long a call waits for its reply unless told otherwise.
    static constexpr std::chrono::milliseconds defaultDeadline{5000};

    // The session bus of DBUS_SESSION_BUS_ADDRESS; an error when it is unset or cannot be
    // reached.
    [[nodiscard]] static std::expected<BusConnection, BusError> session();
    // The bus at `address` (a D-Bus address such as "unix:path=/run/…").
    [[nodiscard]] static std::expected<BusConnection, BusError> open(const std::string& address);

    BusConnection(BusConnection&& other) noexcept : m_bus(std::exchange(other.m_bus, nullptr)) {}
    BusConnection& operator=(BusConnection&& other) noexcept;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;
    ~BusConnection();

    // This connection's unique name on the bus (":1.42").
    [[nodiscard]] std::string uniqueName() const;

    // A method call to `method` with `args`, to be sent with call() or send().
    template <typename... A>
    [[nodiscard]] std::expected<BusMessage, BusError> methodCall(const BusMethodAddress& method,
                                                                 const A&... args) {
        auto message = newMethodCall(method);
        if (!message) {
            return message;
        }
        if (auto appended = message->append(args...); !appended) {
            return std::unexpected(appended.error());
        }
        return message;
    }

    // Sends the call `request` and waits up to `deadline` for its reply. The reply, or the
    // error the peer replied with, or NoReply when the deadline passed first, or another error
    // when the bus is gone.
    [[nodiscard]] std::expected<BusMessage, BusError> call(BusMessage& request,
                                                           std::chrono::milliseconds deadline);
    // The same, built from `method` and `args`.
    template <typename... A>
    [[nodiscard]] std::expected<BusMessage, BusError> call(const BusMethodAddress& method,
                                                           std::chrono::milliseconds deadline,
                                                           const A&... args) {
        auto request = methodCall(method, args...);
        if (!request) {
            return request;
        }
        return call(*request, deadline);
    }

    // Sends `message` (a call whose reply nobody waits for, or a signal) and flushes it.
    [[nodiscard]] std::expected<void, BusError> send(BusMessage& message);
    // Emits the signal `member` of `interface` from the object `path` with `args`.
    template <typename... A>
    [[nodiscard]] std::expected<void, BusError> emitSignal(const std::string& path,
                                                           const std::string& interface,
                                                           const std::string& member,
                                                           const A&... args) {
        auto message = newSignal(path, interface, member);
        if (!message) {
            return std::unexpected(message.error());
        }
        if (auto appended = message->append(args...); !appended) {
            return appended;
        }
        return send(*message);
    }

    // Receives the signals that `match` describes: `handler` runs for each inside process().
    // The bus has registered the match when this returns, so no signal sent afterwards is
    // missed. Ends when the slot is destroyed.
    [[nodiscard]] std::expected<BusSlot, BusError> subscribe(
        const BusSignalMatch& match, std::function<void(BusMessage& signal)> handler);

    // Takes the well-known `name`; an error (FileExists, as sd-bus names it) when another
    // connection holds it. The name is not queued for: a refusal is final.
    [[nodiscard]] std::expected<void, BusError> requestName(const std::string& name);
    // Gives `name` back; nothing happens when this connection does not hold it.
    void releaseName(const std::string& name);
    // The unique name of the connection that holds `name`; an error (NameHasNoOwner) when
    // none does.
    [[nodiscard]] std::expected<std::string, BusError> nameOwner(const std::string& name);

    // Exports `object`. Calls from a connection of another user than this process's effective
    // one are refused (AccessDenied) before any handler runs; calls with other arguments than
    // a method's signature get InvalidArgs. The object is withdrawn when the slot is destroyed.
    [[nodiscard]] std::expected<BusSlot, BusError> exportObject(BusInterface object);

    // Blocks until a message may be there to process, or `timeout` has passed; returns at once
    // when messages are queued already. For programs without a main loop; process() next.
    [[nodiscard]] std::expected<void, BusError> wait(std::chrono::nanoseconds timeout);

    // The descriptor to watch for reading (see the class comment).
    [[nodiscard]] int fileDescriptor() const;
    // Dispatches every message that has arrived: signal handlers, exported methods, and runs
    // without blocking. An error when the connection is broken (the bus went away); the
    // connection is then of no further use.
    [[nodiscard]] std::expected<void, BusError> process();

private:
    explicit BusConnection(sd_bus* bus) : m_bus(bus) {}
    [[nodiscard]] static std::expected<BusConnection, BusError> started(sd_bus* bus,
                                                                        int setupResult);
    [[nodiscard]] std::expected<BusMessage, BusError> newMethodCall(const BusMethodAddress& method);
    [[nodiscard]] std::expected<BusMessage, BusError> newSignal(const std::string& path,
                                                                const std::string& interface,
                                                                const std::string& member);

    sd_bus* m_bus = nullptr;
};

}  // namespace orvane::bus
