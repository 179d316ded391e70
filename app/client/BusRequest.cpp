// BusRequest.cpp: the bus's wire protocol, as far as one method call needs it: the EXTERNAL
// authentication, Hello, the call, and the reading of its reply or error.
#include "app/client/BusRequest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "WindowSystem/AppIdentity.h"
#include "app/client/LocalConnection.h"

namespace orvane::client::BusRequest {

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Sends one command to the running Orvane by speaking D-Bus over a Unix socket, and turns whatever
// comes back into a ClientResult. `send` takes a socket from the address list, builds Hello and
// the call with Writer, and writes them together with the authentication. It then gathers bytes in
// one buffer: messageLength finds where the first message ends, parse reads its header through
// Reader, and messages that don't concern the call are dropped until its answer comes. A read that
// fails before the bus accepts the user gives Undelivered, one that fails later gives Unanswered.
constexpr std::uint8_t methodCall = 1;
constexpr std::uint8_t methodReturn = 2;
constexpr std::uint8_t errorMessage = 3;
// The call must not start a service: only a running Orvane answers.
constexpr std::uint8_t noAutoStart = 0x2;

// Unscoped on purpose of use: the codes are written and compared as plain bytes, which needs the
// implicit conversion to std::uint8_t.
enum Field : std::uint8_t {
    path = 1,
    interface = 2,
    member = 3,
    errorName = 4,
    replySerial = 5,
    destination = 6,
    signature = 8,
};

// The bus's limit on one message.
constexpr std::size_t messageLimit = 128u << 20;

// Rounds up to a multiple of `boundary`: 13 with 4 gives (13 + 3) / 4 * 4 = 16, while 16 stays 16.
constexpr std::size_t aligned(std::size_t at, std::size_t boundary) {
    return (at + boundary - 1) / boundary * boundary;
}

// One message being written, little-endian, aligned from its first byte.
class Writer {
public:
    void align(std::size_t boundary) { bytes.resize(aligned(bytes.size(), boundary), '\0'); }
    void byte(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void u32(std::uint32_t value) {
        align(4);
        for (int shift = 0; shift < 32; shift += 8) {
            byte(static_cast<std::uint8_t>(value >> shift));
        }
    }
    // The length leaves out the closing zero: "run" becomes 03 00 00 00, its three letters and 00,
    // eight bytes in all.
    void string(std::string_view text) {
        u32(static_cast<std::uint32_t>(text.size()));
        bytes.append(text);
        byte(0);
    }
    // Unlike in string(), the length is a single byte and nothing is aligned, so the text can have
    // at most 255 bytes.
    void signature(std::string_view text) {
        byte(static_cast<std::uint8_t>(text.size()));
        bytes.append(text);
        byte(0);
    }
    // Fills in a length that is known only after the bytes it counts are written. The four bytes
    // at `at` must already exist, as nothing is appended here.
    void patch32(std::size_t at, std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes[at++] = static_cast<char>(static_cast<std::uint8_t>(value >> shift));
        }
    }
    std::string bytes;
};

struct Call {
    // These are views, so the texts behind them must outlive the call to marshal.
    std::string_view destination, path, interface, member, signature;
    std::string body;  // already marshalled, from an 8-byte boundary
    std::uint8_t flags = 0;
};

// Writes the header, pads it to eight bytes and appends the body. That padding keeps the alignment
// inside the body valid, since the body was aligned from its own first byte.
std::string marshal(const Call& call, std::uint32_t serial) {
    Writer out;
    out.byte('l');
    out.byte(methodCall);
    out.byte(call.flags);
    out.byte(1);  // the protocol's version
    out.u32(static_cast<std::uint32_t>(call.body.size()));
    out.u32(serial);
    // Four single bytes and two numbers come first, so this is 12 and the fields start at 16, the
    // same offsets that messageLength and parse read from.
    const std::size_t lengthAt = out.bytes.size();
    out.u32(0);
    out.align(8);
    const std::size_t fieldsAt = out.bytes.size();
    const auto field = [&](Field code, char type, std::string_view value) {
        // An empty value leaves the field out altogether; Hello, which has no arguments, sends no
        // signature this way.
        if (value.empty()) {
            return;
        }
        out.align(8);
        out.byte(code);
        out.signature(std::string_view(&type, 1));
        if (type == 'g') {
            out.signature(value);
        } else {
            out.string(value);
        }
    };
    field(path, 'o', call.path);
    field(interface, 's', call.interface);
    field(member, 's', call.member);
    field(destination, 's', call.destination);
    field(signature, 'g', call.signature);
    // Must come before the padding, which the length does not count: fields ending at 77 give 77 -
    // 16 = 61, and the body then starts at 80.
    out.patch32(lengthAt, static_cast<std::uint32_t>(out.bytes.size() - fieldsAt));
    out.align(8);
    out.bytes += call.body;
    return std::move(out.bytes);
}

// Reads one received message, in its own byte order.
class Reader {
public:
    // `message` must begin at the message's first byte, even when reading starts further on: that
    // byte gives the byte order, and alignment is counted from it.
    Reader(std::string_view message, std::size_t at) : m_message(message), m_at(at) {
        m_big = !message.empty() && message[0] == 'B';
    }
    // Moves the position even when the result is false, and may leave it past the end; byte() and
    // u32() then return none.
    bool align(std::size_t boundary) {
        m_at = aligned(m_at, boundary);
        return m_at <= m_message.size();
    }
    std::optional<std::uint8_t> byte() {
        if (m_at >= m_message.size()) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(m_message[m_at++]);
    }
    std::optional<std::uint32_t> u32() {
        // The order matters: align first proves that the position is within the message, otherwise
        // the unsigned subtraction would wrap to a huge number.
        if (!align(4) || m_message.size() - m_at < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto part =
                static_cast<std::uint8_t>(m_message[m_at + static_cast<std::size_t>(i)]);
            // The bytes 00 00 00 02 give 2 in a big-endian message, where the last byte is shifted
            // by 0, and 0x02000000 in a little-endian one.
            value |= std::uint32_t{part} << (m_big ? 8 * (3 - i) : 8 * i);
        }
        m_at += 4;
        return value;
    }
    std::optional<std::string_view> string() {
        const auto length = u32();
        return length ? text(*length) : std::nullopt;
    }
    std::optional<std::string_view> signature() {
        const auto length = byte();
        return length ? text(*length) : std::nullopt;
    }
    [[nodiscard]] std::size_t at() const { return m_at; }

private:
    // `length` bytes and the zero after them.
    std::optional<std::string_view> text(std::size_t length) {
        // `<=` keeps room for the zero: a text of 3 bytes needs at least 4 left.
        if (m_message.size() - m_at <= length || m_message[m_at + length] != '\0') {
            return std::nullopt;
        }
        const std::string_view value = m_message.substr(m_at, length);
        m_at += length + 1;
        return value;
    }

    // Not owned: the texts handed out point into the received bytes and end with them.
    std::string_view m_message;
    std::size_t m_at = 0;
    bool m_big = false;
};

// What a received message says about the call it answers.
struct Received {
    std::uint8_t type = 0;
    std::optional<std::uint32_t> replySerial;
    std::string_view errorName;
    std::string_view signature;
    std::size_t bodyAt = 0;
};

// The whole length of the message that starts `buffer`, once its fixed header is there; zero
// while it is not. An error for a message that breaks the protocol's rules.
std::expected<std::size_t, SystemError> messageLength(std::string_view buffer) {
    // Zero can't be confused with a real length, because a whole message has at least these 16
    // bytes.
    if (buffer.size() < 16) {
        return 0;
    }
    Reader fixed(buffer, 4);
    const auto body = fixed.u32();
    fixed.u32();  // the serial
    const auto fields = fixed.u32();
    // Each length is held to the limit before the two are added, so the sum below can't overflow.
    if ((buffer[0] != 'l' && buffer[0] != 'B') || !body || !fields || *body > messageLimit ||
        *fields > messageLimit) {
        return std::unexpected(SystemError::fromErrno(EPROTO));
    }
    // With 61 bytes of fields and a body of 20, the header ends at 77, is padded to 80, and the
    // message is 100 bytes long.
    const std::size_t length = aligned(16 + std::size_t{*fields}, 8) + *body;
    if (length > messageLimit) {
        return std::unexpected(SystemError::fromErrno(EPROTO));
    }
    return length;
}

// Expects a whole message as measured by messageLength, since the first 16 bytes are read without
// a check. The views in the result point into `message`.
std::optional<Received> parse(std::string_view message) {
    Received received;
    received.type = static_cast<std::uint8_t>(message[1]);
    Reader fixed(message, 12);
    const std::size_t fieldsEnd = 16 + *fixed.u32();
    // Cut at the end of the fields, so that a wrong length inside a field can't reach into the
    // body. The cut starts at byte 0 to keep the alignment and the byte order.
    Reader fields(message.substr(0, fieldsEnd), 16);
    // Each field starts on an 8-byte boundary. After the last one, align may step past the cut, as
    // from 77 to 80, and its false ends the loop normally.
    while (fields.align(8) && fields.at() < fieldsEnd) {
        const auto code = fields.byte();
        const auto type = fields.signature();
        if (!code || !type || type->size() != 1) {
            return std::nullopt;
        }
        switch ((*type)[0]) {
            case 'u': {
                const auto value = fields.u32();
                if (!value) {
                    return std::nullopt;
                }
                // Values of other fields are read too, though not kept, because only reading them
                // moves on to the next field.
                if (*code == replySerial) {
                    received.replySerial = *value;
                }
                break;
            }
            case 's':
            case 'o': {
                const auto value = fields.string();
                if (!value) {
                    return std::nullopt;
                }
                if (*code == errorName) {
                    received.errorName = *value;
                }
                break;
            }
            case 'g': {
                const auto value = fields.signature();
                if (!value) {
                    return std::nullopt;
                }
                if (*code == signature) {
                    received.signature = *value;
                }
                break;
            }
            default:
                return std::nullopt;  // no header field of the protocol has another type
        }
    }
    received.bodyAt = aligned(fieldsEnd, 8);
    return received;
}

// "unix:path=/run/user/1000/bus" or "unix:abstract=/tmp/dbus-1a2b,guid=…": the socket of the
// first Unix address in the list, with its escapes (%2f) undone.
struct SocketAddress {
    std::string name;
    bool abstract = false;
};

std::optional<std::string> unescaped(std::string_view value) {
    std::string out;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] != '%') {
            out.push_back(value[at]);
            continue;
        }
        // An escape takes three characters, the percent sign and two digits, so one cut short at
        // the end makes the whole value invalid.
        if (value.size() - at < 3) {
            return std::nullopt;
        }
        char* end = nullptr;
        const std::string digits(value.substr(at + 1, 2));
        const long code = std::strtol(digits.c_str(), &end, 16);
        // strtol stops at the first character that is no digit: for "2g" it ends after one
        // character, and the value is refused.
        if (end != digits.c_str() + 2) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(code));
        at += 2;
    }
    return out;
}

// Takes the entries in order and returns the first usable name:
// "tcp:host=x;unix:abstract=/tmp/a,guid=1" skips the first entry and gives "/tmp/a" with
// `abstract` set. A value that can't be unescaped is passed over like an unknown key.
std::optional<SocketAddress> socketAddress(std::string_view addresses) {
    while (!addresses.empty()) {
        const std::size_t end = std::min(addresses.find(';'), addresses.size());
        std::string_view address = addresses.substr(0, end);
        // The last entry has no separator after it, so the step is held to what is left.
        addresses.remove_prefix(std::min(end + 1, addresses.size()));
        if (!address.starts_with("unix:"sv)) {
            continue;
        }
        address.remove_prefix(5);
        while (!address.empty()) {
            const std::size_t comma = std::min(address.find(','), address.size());
            const std::string_view pair = address.substr(0, comma);
            address.remove_prefix(std::min(comma + 1, address.size()));
            for (const auto& [key, abstract] :
                 {std::pair{"path="sv, false}, {"abstract="sv, true}}) {
                if (pair.starts_with(key)) {
                    if (auto name = unescaped(pair.substr(key.size()))) {
                        return SocketAddress{std::move(*name), abstract};
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::string hex(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // char may be signed; without the cast a byte from 0x80 up would give a negative index.
        const auto value = static_cast<unsigned char>(c);
        out.push_back(digits[value >> 4]);
        out.push_back(digits[value & 0xF]);
    }
    return out;
}

Unanswered unanswered(const SystemError& error) {
    return Unanswered{error.description};
}

}  // namespace

std::optional<std::string> sessionAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return std::string(address);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        const std::string bus = std::string(runtime) + "/bus";
        struct stat status {};
        // Only existence is checked here; whether something listens there shows when `send`
        // connects.
        if (::stat(bus.c_str(), &status) == 0) {
            return "unix:path=" + bus;
        }
    }
    return std::nullopt;
}

ClientResult send(const std::string& address, const std::vector<std::string>& words) {
    const auto socket = socketAddress(address);
    if (!socket) {
        return std::unexpected(Undelivered{});
    }
    auto connection = LocalConnection::open(socket->name, socket->abstract);
    if (!connection) {
        return std::unexpected(Undelivered{});
    }

    // Authentication, Hello and the call go out together; the bus reads them in turn.
    const std::string service(AppIdentity::identifier);
    Writer body;
    const std::size_t lengthAt = body.bytes.size();
    body.u32(0);
    for (const auto& word : words) {
        body.string(word);
    }
    // An array's length counts its elements but not itself: for the single word "list" the body
    // has 4 + 4 + 4 + 1 = 13 bytes and the length is 9.
    body.patch32(lengthAt, static_cast<std::uint32_t>(body.bytes.size() - 4));
    constexpr std::uint32_t helloSerial = 1;
    constexpr std::uint32_t callSerial = 2;
    // The bus expects a zero byte before the first command, and the `s` suffix keeps it: as a
    // plain C string the text would end there. The user id goes out as the hex of its decimal
    // digits, so 1000 becomes 31303030.
    std::string out = "\0AUTH EXTERNAL "s + hex(std::to_string(::geteuid())) + "\r\nBEGIN\r\n";
    out += marshal({"org.freedesktop.DBus",
                    "/org/freedesktop/DBus",
                    "org.freedesktop.DBus",
                    "Hello",
                    {},
                    {},
                    0},
                   helloSerial);
    out += marshal({service, "/org/orvane/Orvane", service, "Command", "as", std::move(body.bytes),
                    noAutoStart},
                   callSerial);
    if (!connection->write(out)) {
        return std::unexpected(Undelivered{});
    }

    const auto deadline = LocalConnection::Clock::now() + replyDeadline;
    std::string buffer;
    std::size_t line = std::string::npos;
    while ((line = buffer.find("\r\n")) == std::string::npos) {
        if (!connection->read(buffer, deadline)) {
            return std::unexpected(Undelivered{});
        }
    }
    if (!buffer.starts_with("OK ")) {
        return std::unexpected(Undelivered{});  // this user is refused: nothing was delivered
    }
    // Only the line goes: bytes that arrived behind it already belong to the first message.
    buffer.erase(0, line + 2);

    for (;;) {
        const auto length = messageLength(buffer);
        if (!length) {
            return std::unexpected(unanswered(length.error()));
        }
        // One read may bring part of a message or several at once, so the buffer is measured again
        // after each read.
        if (*length == 0 || buffer.size() < *length) {
            if (auto read = connection->read(buffer, deadline); !read) {
                return std::unexpected(unanswered(read.error()));
            }
            continue;
        }
        const std::string_view message = std::string_view(buffer).substr(0, *length);
        const auto received = parse(message);
        if (!received) {
            return std::unexpected(unanswered(SystemError::fromErrno(EPROTO)));
        }
        // Without Hello the bus accepts no call, so the call that followed it went nowhere.
        if (received->type == errorMessage && received->replySerial == helloSerial) {
            return std::unexpected(Undelivered{});
        }
        // A signal has no reply serial, and an empty optional equals no number, so it falls
        // through to the erase below.
        if (received->replySerial == callSerial) {
            Reader reader(message, received->bodyAt);
            if (received->type == methodReturn && received->signature == "iss") {
                // The status is signed but read as four plain bytes; the cast below turns
                // 0xFFFFFFFF back into -1.
                const auto status = reader.u32();
                const auto output = reader.string();
                const auto errors = reader.string();
                if (status && output && errors) {
                    return ClientReply{static_cast<int>(*status), std::string(*output),
                                       std::string(*errors)};
                }
            } else if (received->type == errorMessage) {
                if (received->errorName == "org.freedesktop.DBus.Error.ServiceUnknown" ||
                    received->errorName == "org.freedesktop.DBus.Error.NameHasNoOwner") {
                    return std::unexpected(Undelivered{});
                }
                // An error's first argument, when it is a string, is its readable message;
                // otherwise the error's name has to do.
                const auto text =
                    received->signature.starts_with('s') ? reader.string() : std::nullopt;
                return std::unexpected(Unanswered{std::string(text ? *text : received->errorName)});
            }
            return std::unexpected(unanswered(SystemError::fromErrno(EPROTO)));
        }
        // Must stay last in the loop, since `message` and the views in `received` point into the
        // buffer.
        buffer.erase(0, *length);  // Hello's reply, or a signal such as NameAcquired
    }
}

}  // namespace orvane::client::BusRequest
