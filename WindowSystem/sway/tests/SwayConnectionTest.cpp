// SwayConnectionTest.cpp: the i3-ipc framing against a scripted server on a Unix socket: replies
// in pieces, events between them, and each way a reply can fail.
#include "WindowSystem/sway/SwayConnection.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "WindowSystem/FileDescriptor.h"

namespace orvane::sway {
namespace {

using namespace std::chrono_literals;

// Tests SwayConnection against a server thread that speaks raw i3-ipc. A message is a 6-byte
// magic, a 4-byte payload length and a 4-byte type in the machine's byte order, then the payload;
// frame() builds one, and can be given a wrong magic. ScriptedServer takes one client, reads its
// request whole and lets the test's script answer, then stays until the client closes. Its
// destructor joins that thread, so a test declares the server before the connection, which is then
// destroyed first.
std::string frame(std::uint32_t type, std::string_view payload, std::string_view magic = "i3-ipc") {
    std::string bytes(magic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes.append(reinterpret_cast<const char*>(&type), 4);
    return bytes.append(payload);
}

// A server that accepts one client, reads its first request whole and then runs `script` with
// the request's bytes and the client's socket.
class ScriptedServer {
public:
    using Script = std::function<void(const std::string& request, int client)>;

    explicit ScriptedServer(Script script)
        : m_path(std::filesystem::temp_directory_path() /
                 ("orvane-ipc-" + std::to_string(getpid()) + "-" + std::to_string(++s_count))) {
        m_listener = FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zeroed and the copy stops one byte short, so the path stays terminated.
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        // A socket file left by an earlier process with the same id would make bind() fail.
        std::filesystem::remove(m_path);
        EXPECT_EQ(::bind(m_listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address),
                  0);
        // Listening begins before the constructor returns, so a client can connect at once; the
        // backlog holds it until the thread accepts.
        EXPECT_EQ(::listen(m_listener.get(), 1), 0);
        // The thread uses this object's listener through `this`, so it starts last, when the
        // listener is ready.
        m_thread = std::thread([this, script = std::move(script)] {
            FileDescriptor client(::accept(m_listener.get(), nullptr, nullptr));
            std::string request;
            char buffer[4096];
            const auto length = [&] {
                std::uint32_t value = 0;
                // The length sits at offset 6, right after the magic. memcpy avoids a misaligned
                // read.
                std::memcpy(&value, request.data() + 6, sizeof value);
                return value;
            };
            // length() needs the whole 14-byte header, and the first test guards it. A request
            // with the payload "x" is complete at 15 bytes.
            while (request.size() < 14 || request.size() < 14 + length()) {
                const ssize_t got = ::read(client.get(), buffer, sizeof buffer);
                if (got <= 0) {
                    return;
                }
                request.append(buffer, static_cast<std::size_t>(got));
            }
            script(request, client.get());
            // Holds the connection open until the client has gone.
            while (::read(client.get(), buffer, sizeof buffer) > 0) {
            }
        });
    }
    ~ScriptedServer() {
        // Returns once the thread has seen its client close; with the connection still open it
        // would wait for good.
        m_thread.join();
        std::filesystem::remove(m_path);
    }

    [[nodiscard]] std::string path() const { return m_path.string(); }

private:
    static inline int s_count = 0;
    std::filesystem::path m_path;
    FileDescriptor m_listener;
    std::thread m_thread;
};

// Hides the global write() for the scripts in this namespace. A short write counts as a failure,
// and the assertion ends just this helper, not the test.
void write(int fd, std::string_view bytes) {
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(SwayConnectionTest, AReplyInPiecesWithAnEventBeforeIt) {
    // Filled on the server's thread and read after the inner block, whose end joins that thread.
    std::string seen;
    {
        ScriptedServer server([&](const std::string& request, int client) {
            seen = request;
            const std::string bytes =
                frame(0x80000003, R"({"change":"focus"})") + frame(4, R"({"id":1,"nodes":[]})");
            // Five-byte pieces split the headers and also straddle the two messages: the event
            // takes 32 bytes, so the piece at 30 carries its last two bytes and the reply's first
            // three.
            for (std::size_t at = 0; at < bytes.size(); at += 5) {
                write(client, std::string_view(bytes).substr(at, 5));
                std::this_thread::sleep_for(1ms);
            }
        });
        auto sway = SwayConnection::open(server.path());
        ASSERT_TRUE(sway) << sway.error().description;
        const auto reply = sway->request(Request::getTree, "x");
        ASSERT_TRUE(reply) << reply.error().description;
        EXPECT_EQ((*reply)["id"], 1);
        // The event that came ahead of the reply was kept for takeEvents(), neither dropped nor
        // taken for the answer.
        const auto events = sway->takeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, EventType::window);
        EXPECT_EQ(events[0].payload["change"], "focus");
    }
    EXPECT_EQ(seen, frame(4, "x"));
}

TEST(SwayConnectionTest, EachBrokenReplyIsAnErrorAndClosesTheConnection) {
    // "No answer" leaves the socket open and silent until the timeout, while "closed" shuts down
    // the server's sending side, so the client reads an end of stream. "Another request's" is a
    // well-formed message of type 3 where 4 was asked for.
    const struct {
        const char* name;
        std::function<void(int)> answer;
        int code;
    } cases[] = {
        {"no answer", [](int) {}, ETIMEDOUT},
        {"closed", [](int client) { ::shutdown(client, SHUT_WR); }, ECONNRESET},
        {"not i3-ipc", [](int client) { write(client, frame(4, "{}", "i4-ipc")); }, EPROTO},
        {"not JSON", [](int client) { write(client, frame(4, "{")); }, EPROTO},
        {"another request's", [](int client) { write(client, frame(3, "[]")); }, EPROTO},
        {"too large",
         [](int client) {
             // Keeps the magic and adds a length of 0x7fffffff in little-endian order and type 4.
             // The explicit 8 keeps the zero bytes in the string. No payload follows, so EMSGSIZE
             // must come from the header alone; waiting for the rest would end in ETIMEDOUT.
             write(client,
                   frame(4, "").substr(0, 6) + std::string("\xff\xff\xff\x7f\x04\0\0\0", 8));
         },
         EMSGSIZE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server([&](const std::string&, int client) { c.answer(client); });
        auto sway = SwayConnection::open(server.path());
        ASSERT_TRUE(sway) << sway.error().description;
        const auto reply = sway->request(Request::getTree, {}, 200ms);
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error().code, c.code) << reply.error().description;
        EXPECT_FALSE(sway->isOpen());
        // After a failure the stream's position can't be relied on, so a further request is
        // refused with ENOTCONN instead of reading what is left.
        EXPECT_EQ(sway->request(Request::getTree).error().code, ENOTCONN);
    }
}

TEST(SwayConnectionTest, ARefusedCommandCarriesSwaysWords) {
    ScriptedServer server([](const std::string&, int client) {
        write(client,
              frame(0, R"([{"success":true},{"success":false,"error":"Unknown command"}])"));
    });
    auto sway = SwayConnection::open(server.path());
    ASSERT_TRUE(sway);
    // Sway answers with one result per command; a single failure among them makes the whole run an
    // error.
    const auto ran = sway->run("nop; frobnicate");
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().code, EINVAL);
    EXPECT_NE(ran.error().description.find("Unknown command"), std::string::npos);
}

TEST(SwayConnectionTest, NoSocketNoConnection) {
    EXPECT_EQ(SwayConnection::open("/nonexistent/sway.sock").error().code, ENOENT);
    // Without a path, open() depends on this variable. It stays unset for the rest of the process.
    unsetenv("SWAYSOCK");
    EXPECT_EQ(SwayConnection::open().error().code, ENOENT);
}

}  // namespace
}  // namespace orvane::sway
