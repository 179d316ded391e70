// SwayConnection.cpp: a Unix socket, i3-ipc frames, and poll against a monotonic deadline.
#include "WindowSystem/sway/SwayConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "WindowSystem/JsonText.h"

namespace orvane::sway {
namespace {

using Clock = std::chrono::steady_clock;

// Sends framed requests and cuts replies and events out of one shared byte buffer. request()
// writes a frame, then alternates nextMessage(), which takes a whole message off m_buffer, with
// receive(), which appends more bytes, until a message without the event bit arrives. Events met
// on the way go to m_events, and takeEvents() hands those out ahead of what it reads itself. Once
// connected, a socket or framing failure goes through broken(), after which the object sends
// nothing more and a new connection has to be opened.
constexpr std::string_view magic = "i3-ipc";
// 6 + 2 * 4 = 14 bytes: the length sits at offset 6, the type at 10 and the payload starts at 14.
constexpr std::size_t headerSize = magic.size() + 2 * sizeof(std::uint32_t);
constexpr std::uint32_t eventBit = 0x80000000u;

SystemError error(int code, std::string description) {
    return SystemError{code, std::move(description)};
}

// The integers are copied as they lie in memory, which gives the host byte order the protocol
// uses. Type 4 with an empty payload makes 14 bytes: the magic, a length of 0 and a type of 4.
std::string frame(std::uint32_t type, std::string_view payload) {
    std::string bytes(magic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(reinterpret_cast<const char*>(&type), sizeof type);
    bytes.append(payload);
    return bytes;
}

// Writes all of `bytes` before `deadline`.
std::expected<void, SystemError> sendAll(int socket, std::string_view bytes,
                                         Clock::time_point deadline) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which
        // would end the process by default. MSG_DONTWAIT makes a full socket buffer return EAGAIN,
        // so that the deadline and not send() bounds the wait.
        const ssize_t sent =
            ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return std::unexpected(SystemError::fromErrno(errno));
        }
        // Rounded up, because poll counts whole milliseconds: 0.4 ms left becomes 1, where
        // truncation would give 0 and report a timeout before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::unexpected(error(ETIMEDOUT, "sway did not take the request in time"));
        }
        // The result is not needed: after readiness, a timeout or a signal alike, the loop tries
        // to send again and works out the time left anew.
        pollfd descriptor{socket, POLLOUT, 0};
        (void)::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
    return {};
}

}  // namespace

std::expected<SwayConnection, SystemError> SwayConnection::open(std::string_view socketPath) {
    std::string path(socketPath);
    if (path.empty()) {
        const char* fromEnvironment = std::getenv("SWAYSOCK");
        path = fromEnvironment ? fromEnvironment : "";
    }
    if (path.empty()) {
        return std::unexpected(error(ENOENT, "SWAYSOCK names no sway socket"));
    }
    sockaddr_un address{};
    // A path of exactly this size is refused too, since the copy below includes the terminating
    // null.
    if (path.size() >= sizeof address.sun_path) {
        return std::unexpected(error(ENAMETOOLONG, "the sway socket's path is too long"));
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen()) {
        return std::unexpected(SystemError::fromErrno(errno));
    }
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved first, because building the message may change errno.
        const int code = errno;
        return std::unexpected(
            error(code, "cannot connect to sway at " + path + ": " + std::strerror(code)));
    }
    return SwayConnection(std::move(socket));
}

// Dropping the buffer keeps half a frame from being parsed later. m_events stays, so events queued
// before the failure still reach takeEvents().
SystemError SwayConnection::broken(SystemError e) {
    m_socket.reset();
    m_buffer.clear();
    return e;
}

std::expected<void, SystemError> SwayConnection::receive(Clock::time_point deadline) {
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd descriptor{m_socket.get(), POLLIN, 0};
        // Clamped because poll takes a negative timeout as waiting forever; a deadline already
        // passed becomes 0, a single look at the socket.
        const int ready = ::poll(&descriptor, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return std::unexpected(broken(SystemError::fromErrno(errno)));
        }
        if (ready == 0) {
            // poll may return a little early on some kernels; the deadline decides.
            if (Clock::now() < deadline) {
                continue;
            }
            return std::unexpected(broken(error(ETIMEDOUT, "sway did not answer in time")));
        }
        char chunk[65536];
        // One read per call, at most 64 KiB; a longer message is put together by the caller
        // calling again. A hangup also makes poll return, and shows up here as 0 or an error.
        const ssize_t got = ::recv(m_socket.get(), chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            m_buffer.append(chunk, static_cast<std::size_t>(got));
            return {};
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        }
        return std::unexpected(broken(got == 0 ? error(ECONNRESET, "sway closed the connection")
                                               : SystemError::fromErrno(errno)));
    }
}

// Three outcomes: an error when the stream cannot be understood, an empty optional when more bytes
// are needed, or a message. An incomplete frame stays in the buffer untouched, and its header is
// parsed again on the next call.
std::expected<std::optional<SwayConnection::Message>, SystemError> SwayConnection::nextMessage() {
    if (m_buffer.size() < headerSize) {
        return std::nullopt;
    }
    if (std::string_view(m_buffer).substr(0, magic.size()) != magic) {
        return std::unexpected(broken(error(EPROTO, "sway sent something that is not i3-ipc")));
    }
    std::uint32_t length = 0;
    std::uint32_t type = 0;
    std::memcpy(&length, m_buffer.data() + magic.size(), sizeof length);
    std::memcpy(&type, m_buffer.data() + magic.size() + sizeof length, sizeof type);
    // Checked before waiting for the payload, so that a wrong length cannot make the buffer grow
    // towards 4 GiB.
    if (length > payloadLimit) {
        return std::unexpected(broken(error(EMSGSIZE, "sway's message is too large")));
    }
    // A 20-byte payload needs 34 bytes in all; with 30 buffered, the caller has to receive more
    // first.
    if (m_buffer.size() < headerSize + length) {
        return std::nullopt;
    }
    Message message{type, m_buffer.substr(headerSize, length)};
    m_buffer.erase(0, headerSize + length);
    return message;
}

std::expected<nlohmann::json, SystemError> SwayConnection::request(
    Request type, std::string_view payload, std::chrono::milliseconds timeout) {
    if (!m_socket.isOpen()) {
        return std::unexpected(error(ENOTCONN, "the connection to sway is closed"));
    }
    // One deadline covers sending and every read, so a stream of events cannot prolong the wait
    // for the reply.
    const auto deadline = Clock::now() + timeout;
    if (auto sent =
            sendAll(m_socket.get(), frame(static_cast<std::uint32_t>(type), payload), deadline);
        !sent) {
        // Part of the frame may already be sent, and another request after it would be read as the
        // rest of its payload.
        return std::unexpected(broken(sent.error()));
    }
    while (true) {
        // The buffer is tried before the socket, since one read may have brought several messages.
        auto message = nextMessage();
        if (!message) {
            return std::unexpected(message.error());
        }
        if (!*message) {
            if (auto received = receive(deadline); !received) {
                return std::unexpected(received.error());
            }
            continue;
        }
        auto json = parsedJson((*message)->payload);
        if (!json) {
            return std::unexpected(broken(error(EPROTO, "sway's answer is not JSON")));
        }
        // 0x80000003 has the bit and is queued; 4 does not and has to be the reply.
        if ((*message)->type & eventBit) {
            m_events.push_back({static_cast<EventType>((*message)->type), std::move(*json)});
            continue;
        }
        if ((*message)->type != static_cast<std::uint32_t>(type)) {
            return std::unexpected(broken(error(EPROTO, "sway answered another request")));
        }
        return std::move(*json);
    }
}

namespace {

// The first failure in a reply that is a list of {"success": …, "error": …} results (or one).
std::expected<void, SystemError> succeeded(const nlohmann::json& reply) {
    // An entry that is no object, or has no "success", counts as failed.
    const auto check = [](const nlohmann::json& result) -> std::expected<void, SystemError> {
        if (result.is_object() && result.value("success", false)) {
            return {};
        }
        std::string text = "sway refused the command";
        if (result.is_object() && result.contains("error") && result["error"].is_string()) {
            text += ": " + result["error"].get<std::string>();
        }
        return std::unexpected(error(EINVAL, std::move(text)));
    };
    if (!reply.is_array()) {
        return check(reply);
    }
    // Stops at the first failure, whose text is the one reported; an empty list counts as success.
    for (const auto& result : reply) {
        if (auto ok = check(result); !ok) {
            return ok;
        }
    }
    return {};
}

}  // namespace

std::expected<void, SystemError> SwayConnection::run(std::string_view commands,
                                                     std::chrono::milliseconds timeout) {
    auto reply = request(Request::runCommand, commands, timeout);
    if (!reply) {
        return std::unexpected(reply.error());
    }
    return succeeded(*reply);
}

std::expected<void, SystemError> SwayConnection::subscribe(const std::vector<std::string>& events) {
    auto reply = request(Request::subscribe, nlohmann::json(events).dump());
    if (!reply) {
        return std::unexpected(reply.error());
    }
    return succeeded(*reply);
}

std::expected<SwayConnection, SystemError> SwayConnection::subscribed(
    std::string_view socketPath, const std::vector<std::string>& events) {
    auto connection = open(socketPath);
    if (!connection) {
        return connection;
    }
    if (auto done = connection->subscribe(events); !done) {
        return std::unexpected(done.error());
    }
    return connection;
}

std::vector<Event> SwayConnection::takeEvents() {
    // Queued events were taken off the stream before anything still in m_buffer, so putting them
    // first keeps the order of arrival.
    std::vector<Event> events(std::make_move_iterator(m_events.begin()),
                              std::make_move_iterator(m_events.end()));
    m_events.clear();
    while (m_socket.isOpen()) {
        auto message = nextMessage();
        if (!message) {
            break;
        }
        if (*message) {
            // Replies nobody waits for and events whose payload is not JSON are dropped here
            // without closing the connection, unlike in request().
            if (((*message)->type & eventBit) != 0) {
                if (auto json = parsedJson((*message)->payload)) {
                    events.push_back({static_cast<EventType>((*message)->type), std::move(*json)});
                }
            }
            continue;
        }
        // Reads only what has arrived: a deadline already passed never waits.
        pollfd descriptor{m_socket.get(), POLLIN, 0};
        if (::poll(&descriptor, 1, 0) <= 0) {
            break;
        }
        if (!receive(Clock::now() + std::chrono::seconds(1))) {
            break;
        }
    }
    return events;
}

}  // namespace orvane::sway
