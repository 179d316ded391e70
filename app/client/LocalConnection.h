// LocalConnection.h: one connection to a Unix-domain stream socket, written whole and read
// against a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "WindowSystem/FileDescriptor.h"
#include "model/SystemError.h"

namespace orvane::client {

class LocalConnection {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to the socket file at `path`, or, with `abstract`, to the name `path` in the
    // abstract namespace.
    [[nodiscard]] static std::expected<LocalConnection, SystemError> open(std::string_view path,
                                                                          bool abstract = false);

    // Writes all of `bytes`, waiting as long as the socket needs.
    [[nodiscard]] std::expected<void, SystemError> write(std::string_view bytes);

    // Appends what arrives to `into`, at least one byte, waiting until `deadline`. An end of the
    // stream is an error (ECONNRESET), and so is the deadline passing (ETIMEDOUT).
    [[nodiscard]] std::expected<void, SystemError> read(std::string& into,
                                                        Clock::time_point deadline);

private:
    explicit LocalConnection(FileDescriptor fd) : m_fd(std::move(fd)) {}
    FileDescriptor m_fd;
};

}  // namespace orvane::client
