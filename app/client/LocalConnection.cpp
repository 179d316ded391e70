// LocalConnection.cpp: the Unix-domain socket calls behind LocalConnection.
#include "app/client/LocalConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace orvane::client {

// Wraps a Unix stream socket so that callers see whole writes, timed reads and errors as values.
// `open` builds the address and connects, and only a connected socket becomes a LocalConnection.
// `write` loops until everything is sent, while `read` returns after the first bytes that arrive,
// so callers repeat it with the same deadline until they have enough.
std::expected<LocalConnection, SystemError> LocalConnection::open(std::string_view path,
                                                                  bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // A file's path needs its terminating zero; an abstract name is counted, not terminated.
    if (path.empty() || path.size() + offset + (abstract ? 0 : 1) > sizeof address.sun_path) {
        return std::unexpected(SystemError::fromErrno(ENAMETOOLONG));
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // Zeros after an abstract name would count as part of it, so the length ends exactly with the
    // name. Its leading zero comes from the zeroed address.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.isOpen()) {
        return std::unexpected(SystemError::fromErrno(errno));
    }
    int result = 0;
    do {
        result = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), length);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        return std::unexpected(SystemError::fromErrno(errno));
    }
    return LocalConnection(std::move(fd));
}

std::expected<void, SystemError> LocalConnection::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // With MSG_NOSIGNAL a peer that has closed gives the error EPIPE instead of a signal that
        // would end the program.
        const ssize_t written = ::send(m_fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(SystemError::fromErrno(errno));
        }
        // send may take only some of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::expected<void, SystemError> LocalConnection::read(std::string& into,
                                                       Clock::time_point deadline) {
    for (;;) {
        // Worked out anew each time, so interruptions don't extend the wait. Rounding up makes 0.4
        // ms left a wait of 1 ms instead of a timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::unexpected(SystemError::fromErrno(ETIMEDOUT));
        }
        pollfd ready{m_fd.get(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno != EINTR) {
            return std::unexpected(SystemError::fromErrno(errno));
        }
        if (polled <= 0) {
            continue;  // interrupted, or the time is up: the loop's start decides
        }
        std::array<char, 64 * 1024> buffer{};
        const ssize_t got = ::recv(m_fd.get(), buffer.data(), buffer.size(), 0);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return std::unexpected(SystemError::fromErrno(errno));
        }
        // Zero bytes mean that the other side has closed the stream.
        if (got == 0) {
            return std::unexpected(SystemError::fromErrno(ECONNRESET));
        }
        into.append(buffer.data(), static_cast<std::size_t>(got));
        return {};
    }
}

}  // namespace orvane::client
