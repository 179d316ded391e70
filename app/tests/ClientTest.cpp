// ClientTest.cpp: the orvane program's own side of the command line: which command lines it
// answers itself, and its requests over the real channels of the running Orvane (the bus
// channel on the private session bus this test runs on, the socket channel in a folder of its
// own).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "app/client/BusRequest.h"
#include "app/client/ClientRequest.h"
#include "app/client/RunningOrvane.h"
#include "app/client/Unicode.h"
#include "app/instance/BusChannel.h"
#include "app/instance/CommandLine.h"
#include "app/instance/SocketChannel.h"
#include "app/tests/Fakes.h"
#include "app/tests/QtTesting.h"

namespace orvane::client {

void PrintTo(const ClientReply& r, std::ostream* os) {
    *os << "status " << r.status << ", output \"" << r.output.substr(0, 80) << "\" ("
        << r.output.size() << " bytes), errors \"" << r.errors << "\"";
}

namespace {

using test::q;

TEST(ClientRequest, AnswersOnlyWhatTalksToTheRunningOrvaneWithTheApplicationsWords) {
    const std::vector<std::vector<const char*>> rows = {
        {"run", "Left Half"},
        {"run", "--", "--odd name"},
        {"run", "--", "--"},
        {"run", "Ünïcode ⌘ 𝄞"},
        {"undo"},
        {"list"},
        // The application program answers these.
        {},
        {"run"},
        {"run", "--"},
        {"run", ""},
        {"run", "Left", "Half"},
        {"run", "\xff"},
        {"run", "\xed\xa0\x80"},
        {"list", "-v"},
        {"undo", "x"},
        {"quit"},
        {"grid"},
        {"settings"},
        {"--help"},
        {"help"},
        {"Run", "x"},
        {"-platform", "offscreen"},
    };
    for (const auto& arguments : rows) {
        QStringList words;
        std::string line;
        for (const char* word : arguments) {
            words.append(QString::fromUtf8(word));
            line += std::string(word) + ' ';
        }
        SCOPED_TRACE(line);
        const auto parsed = CommandLine::parse(words);
        const bool talksOnly = parsed && !parsed->startsOrvane() &&
                               (std::holds_alternative<Command::Run>(parsed->value) ||
                                std::holds_alternative<Command::Undo>(parsed->value) ||
                                std::holds_alternative<Command::List>(parsed->value));
        const bool utf8 = utf16(line).has_value();
        const auto request = clientRequest(arguments);
        ASSERT_EQ(request.has_value(), talksOnly && utf8);
        if (request) {
            QStringList sent;
            for (const auto& word : *request) {
                sent.append(QString::fromStdString(word));
            }
            EXPECT_EQ(sent, parsed->words());
        }
    }
}

TEST(Unicode, RoundTripsEveryPlaneAndRefusesWhatIsNotUtf8) {
    const std::string text = "A é ⌃⌥→ 𝄞 \x7f";
    const auto units = utf16(text);
    ASSERT_TRUE(units);
    EXPECT_EQ(*units, QString::fromStdString(text).toStdU16String());
    EXPECT_EQ(utf8(*units), text);
    for (const char* wrong : {"\x80", "\xc0\xaf", "\xe2\x82", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                              "\xf8\x88\x80\x80\x80"}) {
        EXPECT_FALSE(utf16(wrong)) << wrong;
    }
    EXPECT_EQ(utf8(u"a\xd800z"), "a\xef\xbf\xbdz") << "a lone surrogate";
}

// The running Orvane's channel, served on this thread while the client asks from another.
class Channels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (bus()) {
            ASSERT_TRUE(BusRequest::sessionAddress()) << "run under dbus-run-session";
            ASSERT_TRUE(BusChannel::isAvailable());
        } else {
            m_runtime.emplace();
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
            m_address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
    }
    void TearDown() override {
        if (!bus()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
            qunsetenv("XDG_RUNTIME_DIR");
        }
    }
    [[nodiscard]] bool bus() const { return GetParam(); }

    void claim() {
        auto claimed = bus() ? BusChannel::claim() : SocketChannel::claim(*SocketChannel::folder());
        ASSERT_TRUE(claimed);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<InstanceChannel>>(*claimed));
        channel = std::move(std::get<std::unique_ptr<InstanceChannel>>(*claimed));
    }

    // Sends as the orvane program does, from another thread; `whileWaiting` runs here once the
    // request is on its way.
    ClientResult send(const std::vector<std::string>& words,
                      const std::function<void()>& whileWaiting = {}) {
        std::atomic<bool> done = false;
        std::optional<ClientResult> result;
        std::thread sender([&] {
            result = RunningOrvane::ask(words);
            done = true;
        });
        // Bounded as the client's own wait is: a loaded machine may take its time.
        const auto within = [](const std::function<bool()>& condition) {
            return QTest::qWaitFor(
                condition, static_cast<int>(std::chrono::milliseconds(replyDeadline).count()));
        };
        if (whileWaiting) {
            EXPECT_TRUE(within([&] { return asked; }));
            whileWaiting();
        }
        EXPECT_TRUE(within([&] { return done.load(); }));
        sender.join();
        return *result;
    }

    std::unique_ptr<InstanceChannel> channel;
    bool asked = false;

private:
    std::optional<QTemporaryDir> m_runtime;
    QByteArray m_address;
};

TEST_P(Channels, AsksTheRunningOrvaneAndPrintsItsWholeAnswer) {
    const ClientResult undelivered(std::unexpect, Undelivered{});
    EXPECT_EQ(send({"list"}), undelivered) << "no Orvane runs";

    claim();
    QStringList heard;
    // A reply larger than one read, in every plane.
    QString output;
    for (int i = 0; i < 4000; ++i) {
        output += q("Left Half ⌃⌥← 𝄞\t") + QString::number(i) + q("\n");
    }
    channel->serve([&](const QStringList& words, const InstanceChannel::Reply& reply) {
        heard = words;
        reply({words.value(0) == q("list") ? 0 : 1,
               words.value(0) == q("list") ? output : QString(),
               q("orvane: no layout is named “Ünïcode ⌘”.\n")});
    });
    const auto listed = send({"list"});
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->status, 0);
    EXPECT_EQ(listed->output, output.toStdString());
    EXPECT_EQ(heard, QStringList{q("list")});

    EXPECT_EQ(send({"run", "--", "Ünïcode ⌘"}),
              (ClientReply{1, "", "orvane: no layout is named “Ünïcode ⌘”.\n"}));
    EXPECT_EQ(heard, (QStringList{q("run"), q("--"), q("Ünïcode ⌘")}));

    channel.reset();
    EXPECT_EQ(send({"list"}), undelivered) << "the Orvane has quit";
}

// On the bus a vanished Orvane's call is answered only once its connection ends, which in this
// process it never does: the socket alone shows a request the Orvane took and dropped.
class Socket : public Channels {};

TEST_P(Socket, ARequestLeftUnansweredIsNeverTakenForUndelivered) {
    claim();
    channel->serve([&](const QStringList&, const InstanceChannel::Reply&) { asked = true; });
    const auto result = send({"undo"}, [&] { channel.reset(); });
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<Unanswered>(result.error()));
}

// Where there is a bus the running Orvane holds both channels; the client asks on the socket,
// which no bus daemon stands between, and on the bus only when the socket does not take it.
class BothChannels : public Channels {};

TEST_P(BothChannels, TheSocketAnswersFirstAndTheBusWhenTheSocketIsNotThere) {
    claim();  // the bus
    channel->serve([](const QStringList&, const InstanceChannel::Reply& reply) {
        reply({0, q("bus\n"), {}});
    });
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    auto claimed = SocketChannel::claim(*SocketChannel::folder());
    ASSERT_TRUE(claimed);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<InstanceChannel>>(*claimed));
    auto socket = std::move(std::get<std::unique_ptr<InstanceChannel>>(*claimed));
    socket->serve([](const QStringList&, const InstanceChannel::Reply& reply) {
        reply({0, q("socket\n"), {}});
    });
    EXPECT_EQ(send({"list"}), (ClientReply{0, "socket\n", ""}));
    socket.reset();
    EXPECT_EQ(send({"list"}), (ClientReply{0, "bus\n", ""})) << "a socket nobody listens on";
    qunsetenv("XDG_RUNTIME_DIR");
}

INSTANTIATE_TEST_SUITE_P(BusAndSocket, Channels, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "bus" : "socket"; });
INSTANTIATE_TEST_SUITE_P(SocketOnly, Socket, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(WithTheBus, BothChannels, ::testing::Values(true));

}  // namespace
}  // namespace orvane::client
