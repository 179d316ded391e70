// The D-Bus layer on a private session bus (the test runs inside dbus-run-session): calls
// between two connections, replies and errors, deadlines, signals, names.
#include "WindowSystem/bus/BusConnection.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace orvane::bus {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: the bus answers in microseconds, a loaded machine may take seconds.
constexpr auto patience = 20s;

// The bus name, object path, interface and member that Peer exports when given echoMethod().
const BusMethodAddress echo{"org.orvane.Test", "/org/orvane/Test", "org.orvane.Test", "Echo"};

// Each call opens a connection of its own, so the tests talk across the bus like separate
// programs.
BusConnection connect() {
    auto connection = BusConnection::session();
    EXPECT_TRUE(connection.has_value()) << connection.error().message;
    return std::move(*connection);
}

// Dispatches `connection`'s messages until `done` holds or the patience runs out.
template <typename Condition>
bool processUntil(BusConnection& connection, Condition done) {
    const auto until = Clock::now() + patience;
    while (!done() && Clock::now() < until) {
        // Polling in slices of 100 ms keeps the loop checking the condition and the time limit
        // even when no data arrives on the descriptor. The poll result is not needed, because
        // process() is called either way.
        pollfd watch{connection.fileDescriptor(), POLLIN, 0};
        ::poll(&watch, 1, 100);
        if (!connection.process()) {
            return false;
        }
    }
    // The condition is evaluated once more, so that one met by the last dispatch counts even if
    // the time ran out meanwhile.
    return done();
}

// A peer that owns org.orvane.Test and answers on a thread of its own, so that the test's
// blocking calls can reach it.
class Peer {
public:
    // The name and the object are set up before the thread starts. A client created after the
    // constructor therefore finds both in place, and the connection is not used by two threads at
    // once.
    explicit Peer(std::vector<BusMethod> methods) : m_connection(connect()) {
        EXPECT_TRUE(m_connection.requestName("org.orvane.Test"));
        auto slot = m_connection.exportObject(
            {"/org/orvane/Test", "org.orvane.Test", std::move(methods), {{"Changed", "s"}}});
        EXPECT_TRUE(slot.has_value()) << slot.error().message;
        m_object = std::move(*slot);
        // The poll ends after 20 ms at the latest, which bounds how long the thread takes to
        // notice a stop request.
        m_thread = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                pollfd watch{m_connection.fileDescriptor(), POLLIN, 0};
                ::poll(&watch, 1, 20);
                static_cast<void>(m_connection.process());
            }
        });
    }
    // The thread uses the connection and the exported object, so it is joined before either is
    // destroyed.
    ~Peer() {
        m_thread.request_stop();
        m_thread.join();
    }

private:
    // The order matters: members are destroyed in reverse, so the slot goes before the connection
    // it was registered on.
    BusConnection m_connection;
    BusSlot m_object;
    std::jthread m_thread;
};

using Row = std::tuple<std::string, std::int32_t, std::vector<std::int32_t>>;

// Echo takes one of every supported type and answers with the same values.
BusMethod echoMethod() {
    // The signature spells out the types read below in the same order: nine single codes and pairs
    // up to "as", then "a(siai)" for a list of Row, each a string, an int32 and an array of int32.
    // Changing a type means changing both strings and the read call.
    return {
        "Echo", "biuxtdsoasa(siai)", "biuxtdsoasa(siai)",
        [](BusMessage& call, BusMessage& reply) -> std::expected<void, BusError> {
            auto values =
                call.read<bool, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, double,
                          std::string, ObjectPath, std::vector<std::string>, std::vector<Row>>();
            if (!values) {
                return std::unexpected(values.error());
            }
            // Unpacks the tuple into separate arguments, so the reply carries ten values rather
            // than one struct. A failure to append becomes the handler's own error.
            return std::apply([&](const auto&... v) { return reply.append(v...); }, *values);
        }};
}

TEST(BusConnectionTest, ArgumentsOfEveryTypeTravelThereAndBackUnchanged) {
    Peer peer({echoMethod()});
    auto client = connect();
    // Covers an empty string, a space and text of more than one byte per character.
    const std::vector<std::string> words{"", "two words", "ünïcode"};
    // The second row is empty throughout, so an empty array nested in a struct is exercised as
    // well.
    const std::vector<Row> rows{{"Ctrl+Alt+Left", 3, {1, -2}}, {"", 0, {}}};
    // The numbers are chosen to expose a wrong width or sign: 4000000000 does not fit an int32, -1
    // shifted by 40 needs more than 32 bits, and 1 shifted by 63 exceeds the largest int64. 0.25
    // is exact in binary, so it can be compared with ==.
    auto reply = client.call(echo, patience, true, std::int32_t{-7}, std::uint32_t{4000000000},
                             std::int64_t{-1} << 40, std::uint64_t{1} << 63, 0.25,
                             std::string("text"), ObjectPath{"/a/b"}, words, rows);
    ASSERT_TRUE(reply.has_value()) << reply.error().message;
    EXPECT_EQ(reply->signature(), "biuxtdsoasa(siai)");
    auto values =
        reply->read<bool, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, double,
                    std::string, ObjectPath, std::vector<std::string>, std::vector<Row>>();
    ASSERT_TRUE(values.has_value()) << values.error().message;
    EXPECT_EQ(*values, std::make_tuple(true, std::int32_t{-7}, std::uint32_t{4000000000},
                                       std::int64_t{-1} << 40, std::uint64_t{1} << 63, 0.25,
                                       std::string("text"), ObjectPath{"/a/b"}, words, rows));
}

TEST(BusConnectionTest, DictionariesOfVariantsKeepTheirValuesAndSkipWhatTheyCannotHold) {
    Peer peer({{"Record", "", "a{sv}",
                [](BusMessage&, BusMessage& reply) -> std::expected<void, BusError> {
                    // A record as peers send them: numbers of several types, a string, a list,
                    // and a struct, which the layer does not hold.
                    const int r = sd_bus_message_append(
                        reply.get(), "a{sv}", 6, "x", "d", 1440.5, "pid", "u", 42u, "delta", "x",
                        std::int64_t{-3}, "caption", "s", "xterm", "desktops", "as", 1, "one",
                        "geometry", "(ii)", 1, 2);
                    if (r < 0) {
                        return std::unexpected(BusError::fromResult(r, "append"));
                    }
                    return {};
                }},
               {"Echo", "a{sv}", "a{sv}",
                [](BusMessage& call, BusMessage& reply) -> std::expected<void, BusError> {
                    auto values = call.read<BusDictionary>();
                    if (!values) {
                        return std::unexpected(values.error());
                    }
                    return reply.append(std::get<0>(*values));
                }}});
    auto client = connect();
    auto reply =
        client.call({"org.orvane.Test", "/org/orvane/Test", "org.orvane.Test", "Record"}, patience);
    ASSERT_TRUE(reply.has_value()) << reply.error().message;
    auto read = reply->read<BusDictionary>();
    ASSERT_TRUE(read.has_value()) << read.error().message;
    const BusDictionary& record = std::get<0>(*read);
    // Double, uint32 and int64 all come out of number() as a double, so a caller need not know
    // which type the peer picked.
    EXPECT_EQ(record.at("x").number(), 1440.5);
    EXPECT_EQ(record.at("pid").number(), 42.0);
    EXPECT_EQ(record.at("delta").number(), -3.0);
    EXPECT_EQ(record.at("caption").text(), "xterm");
    EXPECT_EQ(record.at("caption").number(), std::nullopt);
    // The list has no accessor of its own, so the variant itself is compared.
    EXPECT_EQ(record.at("desktops").value,
              decltype(BusVariant::value)(std::vector<std::string>{"one"}));
    // The key is still present although its value was skipped. Reading it without an error also
    // shows that the skip consumed the whole struct, as the variant could not have been left
    // otherwise.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(record.at("geometry").value));

    // The three values select the bool, string and int32 alternatives and so travel as "b", "s"
    // and "i".
    BusDictionary sent{{"on", {true}}, {"name", {std::string("kwin")}}, {"n", {std::int32_t{7}}}};
    auto echoed = client.call({"org.orvane.Test", "/org/orvane/Test", "org.orvane.Test", "Echo"},
                              patience, sent);
    ASSERT_TRUE(echoed.has_value()) << echoed.error().message;
    // Variants are equal only when they hold the same alternative, so 7 coming back as a uint32
    // would fail here. A read that failed also compares unequal.
    EXPECT_EQ(echoed->read<BusDictionary>(), std::make_tuple(sent));
}

TEST(BusConnectionTest, ReadingOtherTypesThanTheMessageHoldsIsAnError) {
    Peer peer({echoMethod()});
    auto client = connect();
    // The values do not matter here, only that the reply begins with a boolean. Empty lists still
    // carry their element type, so the call has the full signature Echo demands.
    auto reply = client.call(echo, patience, false, 1, 2u, std::int64_t{3}, std::uint64_t{4}, 5.0,
                             std::string("s"), ObjectPath{"/"}, std::vector<std::string>{},
                             std::vector<Row>{});
    ASSERT_TRUE(reply.has_value()) << reply.error().message;
    // The first argument is "b" where a string is asked for, so the read fails at once instead of
    // searching for a string further on.
    auto wrong = reply->read<std::string>();
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(wrong.error().name, BusErrorName::invalidArgs);
}

TEST(BusConnectionTest, FailuresReachTheCallerByName) {
    // The handler's own error name and text must arrive unchanged at the caller.
    Peer peer({{"Refuse", "", "",
                [](BusMessage&, BusMessage&) -> std::expected<void, BusError> {
                    return std::unexpected(BusError{"org.orvane.Test.Error.Taken", "held by kwin"});
                }},
               echoMethod()});
    auto client = connect();
    struct Case {
        BusMethodAddress method;
        std::string error;
        // Empty where the text comes from the bus or sd-bus, whose wording is not fixed; then the
        // name alone is compared.
        std::string text;
    };
    // The failures arise at different places: in the handler, in the peer's method lookup, at the
    // bus because nobody owns the name, and in the check of the arguments.
    const Case cases[] = {
        {{"org.orvane.Test", "/org/orvane/Test", "org.orvane.Test", "Refuse"},
         "org.orvane.Test.Error.Taken",
         "held by kwin"},
        {{"org.orvane.Test", "/org/orvane/Test", "org.orvane.Test", "Missing"},
         BusErrorName::unknownMethod,
         ""},
        {{"org.orvane.Nobody", "/", "org.orvane.Test", "Echo"}, BusErrorName::serviceUnknown, ""},
        // Echo called without its arguments: sd-bus checks the signature before the handler.
        {echo, BusErrorName::invalidArgs, ""},
    };
    for (const auto& c : cases) {
        // No arguments are passed in any case, which suits Refuse and is the very mistake the last
        // case needs.
        auto reply = client.call(c.method, patience);
        ASSERT_FALSE(reply.has_value()) << c.method.member;
        EXPECT_EQ(reply.error().name, c.error) << c.method.member;
        if (!c.text.empty()) {
            EXPECT_EQ(reply.error().message, c.text);
        }
    }
}

TEST(BusConnectionTest, ACallWithoutAnswerEndsAtItsDeadlineAndNotBefore) {
    // The peer owns the name but never dispatches, so the call is never answered.
    auto silent = connect();
    // The name must have an owner for the length of the call, otherwise the bus would answer at
    // once with ServiceUnknown and no deadline would be tested.
    ASSERT_TRUE(silent.requestName("org.orvane.Silent"));
    auto client = connect();
    constexpr auto deadline = 300ms;
    // Taken before the call, so the measured time includes all of the waiting.
    const auto start = Clock::now();
    auto reply = client.call({"org.orvane.Silent", "/", "org.orvane.Test", "Echo"}, deadline);
    const auto elapsed = Clock::now() - start;
    ASSERT_FALSE(reply.has_value());
    EXPECT_EQ(reply.error().name, BusErrorName::noReply);
    // There is no upper limit, because a loaded machine may return well after the 300 ms.
    EXPECT_GE(elapsed, deadline);
}

TEST(BusConnectionTest, SignalsFromAWellKnownNameArriveThroughTheDescriptor) {
    auto sender = connect();
    ASSERT_TRUE(sender.requestName("org.orvane.Emitter"));
    auto other = connect();
    auto listener = connect();
    // Declared before the slot, so it outlives the handler that refers to it.
    std::vector<std::string> received;
    // The path is left empty, and signals from "/x" are still expected to match.
    auto slot = listener.subscribe({"org.orvane.Emitter", "", "org.orvane.Test", "Changed"},
                                   [&](BusMessage& signal) {
                                       auto [text] = signal.read<std::string>().value();
                                       received.push_back(text);
                                   });
    ASSERT_TRUE(slot.has_value()) << slot.error().message;
    // The same signal from a connection without the name is not for this subscription.
    ASSERT_TRUE(other.emitSignal("/x", "org.orvane.Test", "Changed", std::string("stranger")));
    ASSERT_TRUE(sender.emitSignal("/x", "org.orvane.Test", "Changed", std::string("first")));
    ASSERT_TRUE(processUntil(listener, [&] { return !received.empty(); }));
    // Comparing the whole list rather than its last element makes the test fail if "stranger" was
    // delivered too.
    EXPECT_EQ(received, std::vector<std::string>{"first"});

    // Dropping the slot must end the subscription while the listener's connection stays open.
    slot->reset();
    ASSERT_TRUE(sender.emitSignal("/x", "org.orvane.Test", "Changed", std::string("late")));
    // A call's reply comes after the signal sent before it, so once it is in, "late" was seen
    // (or dropped) already.
    ASSERT_TRUE(listener.nameOwner("org.orvane.Emitter"));
    // Dispatches what was set aside during the blocking call above, so a handler still registered
    // would add "late" to the list.
    ASSERT_TRUE(listener.process());
    EXPECT_EQ(received, std::vector<std::string>{"first"});
}

TEST(BusConnectionTest, ANameHasOneOwnerAtATime) {
    auto first = connect();
    auto second = connect();
    ASSERT_TRUE(first.requestName("org.orvane.Single"));
    EXPECT_FALSE(second.requestName("org.orvane.Single"));
    // The bus reports an owner by its unique name, not by the well-known name asked for.
    EXPECT_EQ(second.nameOwner("org.orvane.Single"), first.uniqueName());
    first.releaseName("org.orvane.Single");
    // The same request that failed above succeeds now, so the refusal was due to the first owner
    // alone.
    EXPECT_TRUE(second.requestName("org.orvane.Single"));
    EXPECT_FALSE(first.nameOwner("org.orvane.Nobody").has_value());
}

TEST(BusConnectionTest, AMissingSessionBusIsAnError) {
    // Copied into a string because setenv may invalidate the pointer getenv returned. The variable
    // must be set, which dbus-run-session takes care of.
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    auto connection = BusConnection::session();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // Checked after the address is restored, so a failure here does not leave the later tests
    // without a bus.
    EXPECT_FALSE(connection.has_value());
    EXPECT_FALSE(BusConnection::open("unix:path=/nonexistent/bus").has_value());
    // Opening the real address the same way shows that the refusals above come from the address
    // and not from open() itself.
    EXPECT_TRUE(BusConnection::open(address).has_value());
}

}  // namespace
}  // namespace orvane::bus
