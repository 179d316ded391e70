// SocketRequest.cpp: the socket's framing, which is Qt's data stream: a list of strings out;
// a 32-bit status and two strings back; every number big-endian, every string its length in
// bytes and its UTF-16 code units (a length of 0xFFFFFFFF is a null string).
#include "app/client/SocketRequest.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <expected>
#include <optional>
#include <string_view>

#include "app/client/LocalConnection.h"
#include "app/client/RuntimeFolder.h"
#include "app/client/Unicode.h"

namespace orvane::client::SocketRequest {

namespace {

constexpr std::uint32_t nullString = 0xFFFFFFFF;

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(value >> shift)));
    }
}

std::string request(const std::vector<std::string>& words) {
    std::string out;
    put32(out, static_cast<std::uint32_t>(words.size()));
    for (const auto& word : words) {
        const std::u16string units = utf16(word).value_or(std::u16string{});
        put32(out, static_cast<std::uint32_t>(2 * units.size()));
        for (const char16_t unit : units) {
            out.push_back(static_cast<char>(unit >> 8));
            out.push_back(static_cast<char>(unit & 0xFF));
        }
    }
    return out;
}

std::uint32_t get32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

// The length of the string that starts at `at` in `bytes`, its length field included; none
// while its length field has yet to come. An odd length, which no UTF-16 text has, breaks the
// protocol.
std::expected<std::optional<std::size_t>, SystemError> stringLength(std::string_view bytes,
                                                                    std::size_t at) {
    if (bytes.size() < at + 4) {
        return std::nullopt;
    }
    const std::uint32_t length = get32(bytes, at);
    if (length == nullString) {
        return 4;
    }
    if (length % 2 != 0) {
        return std::unexpected(SystemError::fromErrno(EPROTO));
    }
    return 4 + std::size_t{length};
}

std::string string(std::string_view bytes, std::size_t at, std::size_t length) {
    std::u16string units;
    units.reserve(length / 2);
    for (std::size_t i = at + 4; i + 1 < at + length; i += 2) {
        units.push_back(static_cast<char16_t>((static_cast<std::uint8_t>(bytes[i]) << 8) |
                                              static_cast<std::uint8_t>(bytes[i + 1])));
    }
    return utf8(units);
}

}  // namespace

ClientResult send(const std::vector<std::string>& words) {
    // As the running Orvane made it: this user's own folder, closed to everyone else.
    const auto folder = runtimeFolder(false, homeFromEnvironment());
    if (!folder) {
        return std::unexpected(Undelivered{});
    }
    auto connection = LocalConnection::open(folder->path + "/instance.socket");
    if (!connection || !connection->write(request(words))) {
        return std::unexpected(Undelivered{});
    }
    const auto deadline = LocalConnection::Clock::now() + replyDeadline;
    // The reply is read whole (its lengths say how long it is), then decoded once.
    std::string buffer;
    std::size_t outputAt = 4;
    std::optional<std::size_t> outputLength;
    std::optional<std::size_t> errorsLength;
    for (;;) {
        if (!outputLength) {
            const auto length = stringLength(buffer, outputAt);
            if (!length) {
                return std::unexpected(Unanswered{length.error().description});
            }
            outputLength = *length;
        }
        if (outputLength && !errorsLength) {
            const auto length = stringLength(buffer, outputAt + *outputLength);
            if (!length) {
                return std::unexpected(Unanswered{length.error().description});
            }
            errorsLength = *length;
        }
        if (errorsLength && buffer.size() >= outputAt + *outputLength + *errorsLength) {
            return ClientReply{static_cast<int>(static_cast<std::int32_t>(get32(buffer, 0))),
                               string(buffer, outputAt, *outputLength),
                               string(buffer, outputAt + *outputLength, *errorsLength)};
        }
        if (auto read = connection->read(buffer, deadline); !read) {
            return std::unexpected(Unanswered{read.error().description});
        }
    }
}

}  // namespace orvane::client::SocketRequest
