// SwayConnection.h: one connection to sway's IPC socket: requests with a deadline, and events.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "WindowSystem/FileDescriptor.h"
#include "model/SystemError.h"

namespace orvane::sway {

// The requests of sway's IPC (the i3-ipc numbering) that Orvane sends.
enum class Request : std::uint32_t {
    runCommand = 0,
    getWorkspaces = 1,
    subscribe = 2,
    getOutputs = 3,
    getTree = 4,
    getVersion = 7,
    getConfig = 9,
    getBindingState = 12,
};

// The events a subscription delivers (the high bit marks an event, the rest is its number).
enum class EventType : std::uint32_t {
    workspace = 0x80000000,
    window = 0x80000003,
    binding = 0x80000005,
    shutdown = 0x80000006,
};

// One event as sway sent it.
struct Event {
    EventType type = EventType::workspace;
    nlohmann::json payload;
};

// A connection to sway over the i3-ipc framing: each message is the six bytes "i3-ipc", the
// payload's length and the message type (both 32-bit, in the host's byte order) and a JSON
// payload. Every request waits for its reply at most `timeout` on the steady clock; a reply that
// does not come in time, a closed socket, a frame that is not i3-ipc or a payload that is not
// JSON is a SystemError (ETIMEDOUT, ECONNRESET, EPROTO) and leaves the connection closed, so a
// late reply is never taken for the next request's. Movable, not copyable; one thread at a time.
//
//   auto sway = SwayConnection::open();               // $SWAYSOCK
//   auto tree = sway->request(Request::getTree);
//
// A connection that has subscribed to events receives them between replies: request() keeps
// them for takeEvents(), which the owner calls when fileDescriptor() becomes readable.
class SwayConnection {
public:
    // How long a reply may take unless the caller says otherwise: sway answers in a few
    // milliseconds, a loaded machine may hold it up far longer.
    static constexpr std::chrono::milliseconds defaultTimeout{3000};
    // The largest payload accepted; a tree of a few hundred windows is well under a megabyte.
    static constexpr std::uint32_t payloadLimit = 64u << 20;

    // Connects to the socket at `socketPath`, or at $SWAYSOCK when it is empty. A SystemError
    // (ENOENT when neither names a socket, else connect()'s errno) when it cannot.
    [[nodiscard]] static std::expected<SwayConnection, SystemError> open(
        std::string_view socketPath = {});

    // Connects as open() does and subscribes to `events` as subscribe() does: a connection for
    // events alone.
    [[nodiscard]] static std::expected<SwayConnection, SystemError> subscribed(
        std::string_view socketPath, const std::vector<std::string>& events);

    // Sends `type` with `payload` and returns the reply's JSON.
    [[nodiscard]] std::expected<nlohmann::json, SystemError> request(
        Request type, std::string_view payload = {},
        std::chrono::milliseconds timeout = defaultTimeout);

    // Runs sway commands (several separated by "," or ";"); the reply has one result per
    // command. Fails as request() does, and with EINVAL and sway's error text when a command
    // failed.
    [[nodiscard]] std::expected<void, SystemError> run(
        std::string_view commands, std::chrono::milliseconds timeout = defaultTimeout);

    // Subscribes to the named events ("window", "binding", "workspace", …); fails as request()
    // does, or with EINVAL when sway refuses.
    [[nodiscard]] std::expected<void, SystemError> subscribe(
        const std::vector<std::string>& events);

    // The socket, readable when events (or the end of the connection) have arrived; -1 once
    // the connection is closed.
    [[nodiscard]] int fileDescriptor() const { return m_socket.get(); }
    [[nodiscard]] bool isOpen() const { return m_socket.isOpen(); }

    // Every event received so far, oldest first, reading without waiting what has arrived.
    // A broken connection is closed; its events until then are still returned.
    [[nodiscard]] std::vector<Event> takeEvents();

private:
    explicit SwayConnection(FileDescriptor socket) : m_socket(std::move(socket)) {}

    // One whole message.
    struct Message {
        std::uint32_t type = 0;
        std::string payload;
    };

    // Closes the connection and returns the error to report.
    [[nodiscard]] SystemError broken(SystemError error);
    // Reads what the socket has, waiting until `deadline` for at least one byte; false once it
    // is closed or broken (the connection is then closed).
    [[nodiscard]] std::expected<void, SystemError> receive(
        std::chrono::steady_clock::time_point deadline);
    // The first whole message in the buffer, removed from it; none when it holds no whole one.
    [[nodiscard]] std::expected<std::optional<Message>, SystemError> nextMessage();

    FileDescriptor m_socket;
    std::string m_buffer;
    std::deque<Event> m_events;
};

}  // namespace orvane::sway
