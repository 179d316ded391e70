// InstanceTest.cpp: the command line's parsing, the matching of layout names, what the running
// Orvane answers, and the lock, socket and folder of the channel used without a session bus.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <atomic>
#include <ostream>
#include <thread>

#include "app/instance/BusChannel.h"
#include "app/instance/CommandHandler.h"
#include "app/instance/CommandLine.h"
#include "app/instance/LayoutMatch.h"
#include "app/instance/SocketChannel.h"
#include "app/logic/LayoutRunner.h"
#include "app/logic/LayoutStore.h"
#include "app/tests/Fakes.h"
#include "app/texts/Localization.h"
#include "app/texts/OutcomeText.h"

namespace orvane {

// Readable failure messages for the values these tests compare.
void PrintTo(const InstanceReply& r, std::ostream* os) {
    *os << "status " << r.status << ", output \"" << r.output.toStdString() << "\", errors \""
        << r.errors.toStdString() << "\"";
}
// These overloads stand in orvane itself because GoogleTest finds them by argument-dependent
// lookup, which does not look into the unnamed namespace below. The last branch takes whatever is
// neither Found nor Ambiguous for Unknown, so a further alternative in the variant would make
// std::get throw here.
void PrintTo(const LayoutMatch& m, std::ostream* os) {
    if (const auto* found = std::get_if<LayoutMatch::Found>(&m.value)) {
        *os << "found " << found->id.string();
    } else if (const auto* ambiguous = std::get_if<LayoutMatch::Ambiguous>(&m.value)) {
        *os << "ambiguous:";
        for (const auto& layout : ambiguous->layouts) {
            *os << " \"" << layout.name << "\"";
        }
    } else {
        *os << "unknown, closest:";
        for (const auto& name : std::get<LayoutMatch::Unknown>(m.value).closest) {
            *os << " \"" << name << "\"";
        }
    }
}
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace {

// Decodes UTF-8, which the literals with characters such as ⌘ and ← need.
QString q(const char* text) {
    return QString::fromUtf8(text);
}

QStringList words(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* word : list) {
        result.append(q(word));
    }
    return result;
}

TEST(CommandLine, ParsesEachCommandAndRefusesTheRest) {
    using Kind = CommandLine::UsageError::Kind;
    using Parsed = std::expected<Command, CommandLine::UsageError>;
    // std::unexpect builds the error in place, so a row can hold either a command or an error in
    // the same type that parse() results are compared with.
    const auto error = [](Kind kind, const char* word) {
        return Parsed(std::unexpect, CommandLine::UsageError{kind, q(word)});
    };
    const auto run = [](const char* name) { return Parsed(Command{Command::Run{name}}); };
    struct Row {
        QStringList arguments;
        Parsed parsed;
    };
    // A "--" ends the options, so "--odd name" after it is a name and "/tmp/--x" a file. A missing
    // word is reported with an empty word, a surplus one with the first word too many. A relative
    // export path becomes absolute, so it means the same file in a process with another working
    // directory.
    const Row rows[] = {
        {{}, Command{Command::Show{}}},
        {words({"run", "Left Half"}), run("Left Half")},
        {words({"run", "--", "--odd name"}), run("--odd name")},
        {words({"run", "--"}), error(Kind::missingName, "")},
        {words({"run", "Ünïcode ⌘"}), run("Ünïcode ⌘")},
        {words({"run"}), error(Kind::missingName, "")},
        {words({"run", ""}), error(Kind::missingName, "")},
        {words({"run", "Left", "Half"}), error(Kind::extraArgument, "Half")},
        {words({"undo"}), Command{Command::Undo{}}},
        {words({"grid"}), Command{Command::Grid{}}},
        {words({"panel"}), Command{Command::Panel{}}},
        {words({"settings"}), Command{Command::Settings{}}},
        {words({"quit"}), Command{Command::Quit{}}},
        {words({"list"}), Command{Command::List{}}},
        {words({"list", "-v"}), error(Kind::extraArgument, "-v")},
        {words({"--help"}), Command{Command::Help{}}},
        {words({"-h"}), Command{Command::Help{}}},
        {words({"help"}), Command{Command::Help{}}},
        {words({"--version"}), Command{Command::Version{}}},
        {words({"-V"}), Command{Command::Version{}}},
        {words({"--version", "x"}), error(Kind::extraArgument, "x")},
        {words({"version"}), error(Kind::unknownCommand, "version")},
        {words({"export", "/tmp/backup.json"}), Command{Command::Export{q("/tmp/backup.json")}}},
        {words({"export", "backup.json"}),
         Command{Command::Export{QDir::current().absoluteFilePath(q("backup.json"))}}},
        {words({"export"}), error(Kind::missingFile, "")},
        {words({"export", "a", "b"}), error(Kind::extraArgument, "b")},
        {words({"import", "/tmp/a b.json"}), Command{Command::Import{q("/tmp/a b.json"), false}}},
        {words({"import", "--replace", "--", "/tmp/--x"}),
         Command{Command::Import{q("/tmp/--x"), true}}},
        {words({"import", "--replace"}), error(Kind::missingFile, "")},
        {words({"Run", "Left Half"}), error(Kind::unknownCommand, "Run")},
        {words({"-platform", "offscreen"}), error(Kind::unknownCommand, "-platform")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.join(q(" ")).toStdString());
        const auto parsed = CommandLine::parse(row.arguments);
        EXPECT_EQ(parsed, row.parsed);
        // What a later start sends the running Orvane parses back to the same command.
        if (parsed) {
            // words() has to put back what parse() took away: the name "--odd name", for one,
            // parses as a name again only with a "--" before it.
            EXPECT_EQ(CommandLine::parse(parsed->words()), parsed);
        }
    }
}

TEST(CommandLine, OnlyShowGridAndSettingsStartOrvane) {
    for (const char* word : {"run", "undo", "list", "quit", "help", "--version"}) {
        QStringList arguments{q(word)};
        // "run" alone is a usage error, and the check below reads the command through -> without
        // testing for an error first, so every list of words here must parse.
        if (arguments.front() == q("run")) {
            arguments.append(q("x"));
        }
        EXPECT_FALSE(CommandLine::parse(arguments)->startsOrvane()) << word;
    }
    // "panel" starts Orvane as well, and so does an empty command line, which parses to Show.
    for (const char* word : {"grid", "settings", "panel"}) {
        EXPECT_TRUE(CommandLine::parse({q(word)})->startsOrvane()) << word;
    }
    EXPECT_TRUE(CommandLine::parse({})->startsOrvane());
}

// Each call draws a new random id, so layouts whose names differ only in case are still told apart
// by the tests.
WindowLayout named(const char* name) {
    return {Uuid::random(), name, WindowAction::center(), std::nullopt};
}

TEST(LayoutMatch, ExactThenByIdThenWithoutCaseThenTheClosest) {
    const std::vector<WindowLayout> layouts{
        named("Left Half"), named("left half"), named("Right Half"), named("Right Third"),
        named("Centre"),    named("Écran"),     named("Twice"),      named("twice")};
    // Refers to a layout by its index in the list above, since the ids are random and known only
    // at run time.
    const auto found = [&](std::size_t i) {
        return LayoutMatch{LayoutMatch::Found{layouts[i].id}};
    };
    const auto unknown = [](std::vector<std::string> closest) {
        return LayoutMatch{LayoutMatch::Unknown{std::move(closest)}};
    };
    struct Row {
        std::string typed;
        LayoutMatch match;
    };
    // An id typed in lower case must find its layout too.
    std::string lowerId = layouts[3].id.string();
    for (char& c : lowerId) {
        // std::tolower is undefined for negative values, which a plain char can have, hence the
        // cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // An exact name wins even when another matches without case, and only without an exact match
    // do two such names become ambiguous. Case is ignored beyond ASCII, as É shows. The typed text
    // is not trimmed: "Left Half " with its trailing space is unknown and merely close to two
    // names. An empty name has no close ones, although every name contains it.
    const Row rows[] = {
        {"Left Half", found(0)},
        {"left half", found(1)},  // exact beats the other's case-insensitive match
        {"LEFT HALF", {LayoutMatch::Ambiguous{{layouts[0], layouts[1]}}}},
        {"right half", found(2)},
        {"ÉCRAN", found(5)},
        {"écran", found(5)},
        {layouts[3].id.string(), found(3)},
        {lowerId, found(3)},
        {"twice", found(7)},
        {"TWICE", {LayoutMatch::Ambiguous{{layouts[6], layouts[7]}}}},
        {"Rigth Half", unknown({"Right Half"})},  // "Right Third" is four edits away
        {"Center", unknown({"Centre"})},
        {"Right", unknown({"Right Half", "Right Third"})},  // contained in both
        {"Maximize", unknown({})},
        {"", unknown({})},
        {"Left Half ", unknown({"Left Half", "left half"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(LayoutMatch::find(layouts, row.typed), row.match);
    }
}

TEST(LayoutMatch, ListsAtMostThreeClosestNamesNearestFirst) {
    const std::vector<WindowLayout> layouts{named("Tab D"), named("Tab"), named("Tab C"),
                                            named("Tab B"), named("Tab A")};
    // "Tab" is one edit from "Tabs" and comes first. The other four are two edits away, a replaced
    // letter and an added one, so they keep the order of the list: "Tab D" and "Tab C" fill the
    // remaining places, and "Tab B" and "Tab A" drop out.
    const auto match = LayoutMatch::find(layouts, "Tabs");
    EXPECT_EQ(match, (LayoutMatch{LayoutMatch::Unknown{{"Tab", "Tab D", "Tab C"}}}));
}

// What the running Orvane answers, on a store and a runner over the scripted fakes.
struct Answering {
    // The repository gets its layouts here, before the store is built on it, because members are
    // initialized in the order of their declaration. The window's frame set below is the one an
    // undo must bring back.
    Answering() : repository(library()) {
        reader.setDisplays({screen});
        reader.addWindow({7, 501, "xterm", {100, 100, 600, 400}});
    }

    static LayoutLibrary library() {
        LayoutLibrary l;
        const Placement left{Length::fraction(0), Length::fraction(0), Length::fraction(0.5),
                             Length::fraction(1)};
        // The first layout has a shortcut and the second has none, and the second's name holds a
        // tab and a line break, so that the list command has to deal with an empty column and with
        // its own separators inside a name.
        l.layouts = {
            {Uuid::random(), "Left Half", WindowAction::place(left),
             KeyCombination{123, KeyCombination::Modifiers{KeyCombination::Modifiers::control(),
                                                           KeyCombination::Modifiers::option()}}},
            {Uuid::random(), "Tab\there\nand there", WindowAction::center(), std::nullopt},
        };
        return l;
    }

    // Handles the words and serves the event loop until the reply comes.
    InstanceReply ask(const QStringList& words) {
        std::optional<InstanceReply> reply;
        handler.handle(words, [&](const InstanceReply& r) {
            // Fails when the handler replies a second time while the loop is still being served.
            EXPECT_FALSE(reply) << "answered once";
            reply = r;
        });
        EXPECT_TRUE(test::waitUntil([&] { return reply.has_value(); }));
        // Without a reply the status is -1, which none of the tests expects, so comparing the
        // reply fails as well instead of reading an empty optional.
        return reply.value_or(InstanceReply{-1, {}, {}});
    }

    // The order of these members matters: the mover, store, runner and handler are each built from
    // members declared above them, and are destroyed in the reverse order.
    const Display screen{1, {0, 0, 1440, 900}, {0, 0, 1440, 900}};
    test::ScriptedWindowReader reader;
    test::ScriptedWindowMover mover{&reader};
    test::MemoryLayoutRepository repository;
    test::RecordingKeyRegistrar registrar;
    LayoutStore store{repository, registrar};
    LayoutRunner runner{store, reader, mover};
    // Records the callbacks in the order they are called, so a test can check both which ones ran
    // and when.
    std::vector<std::string> calls;
    CommandHandler handler{
        store,
        runner,
        {[this] { calls.emplace_back("show"); }, [this] { calls.emplace_back("grid"); },
         [this] { calls.emplace_back("panel"); }, [this] { calls.emplace_back("quit"); },
         [this] { calls.emplace_back("before run"); }}};
};

TEST(CommandHandler, RunsByNameAndAnswersWithTheOutcome) {
    Answering orvane;
    // The layout's width is the fraction 0.5 of the screen's 1440, which gives 720, at the full
    // height of 900.
    const Rect half{0, 0, 720, 900};
    const auto placed = tr("outcome.placed", std::string("Left Half")) + q("\n");

    EXPECT_EQ(orvane.ask(words({"run", "--", "left half"})), (InstanceReply{0, placed, {}}));
    EXPECT_EQ(orvane.reader.peek(7)->frame, half);
    // Already there: as the shortcut pressed again, the next size, a third of the width.
    EXPECT_EQ(orvane.ask(words({"run", "Left Half"})).status, 0);
    // 960 is two thirds of the screen's 1440, where the first run gave one half.
    EXPECT_EQ(orvane.reader.peek(7)->frame, (Rect{0, 0, 960, 900}));
    // The undo puts the window back where the sequence of runs began.
    EXPECT_EQ(orvane.ask(words({"undo"})).status, 0);
    EXPECT_EQ(orvane.reader.peek(7)->frame, (Rect{100, 100, 600, 400}));

    // A window that settles at the nearest size it accepts has moved: status 0, and the outcome
    // says where it settled.
    orvane.mover.script(test::ScriptedWindowMover::Step::movesTo({0, 0, 712, 893}));
    // The run asks for 720 x 900 and the window ends at 712 x 893. The text must differ from the
    // plain "placed" one, while the status stays that of a success.
    const auto settled = orvane.ask(words({"run", "Left Half"}));
    EXPECT_EQ(settled.status, 0);
    EXPECT_NE(settled.output, placed);

    // The window does not move: status 1, the outcome still printed.
    orvane.mover.script(test::ScriptedWindowMover::Step::staysPut());
    const auto stayed = orvane.ask(words({"run", "Left Half"}));
    EXPECT_EQ(stayed.status, 1);
    EXPECT_FALSE(stayed.output.isEmpty());

    // With no frontmost window there is nothing for the undo to act on. That outcome has status 1
    // but is still printed as output, not as an error.
    orvane.reader.setFrontmost(std::nullopt);
    const LayoutRunner::Result nothing{tr("undo.title").toStdString(),
                                       LayoutRunner::Outcome::noWindow()};
    EXPECT_EQ(orvane.ask(words({"undo"})), (InstanceReply{1, outcomeText(nothing) + q("\n"), {}}));
    // Each run and undo first closes what a shortcut's press closes (the grid overlay).
    EXPECT_EQ(orvane.calls, std::vector<std::string>(6, "before run"));
}

TEST(CommandHandler, AnUnknownNameListsTheClosestAndMovesNothing) {
    Answering orvane;
    // "Left Hlaf" has two letters swapped, near enough to be offered "Left Half". The message goes
    // to the errors and leaves the output empty, so a script reading the output gets nothing from
    // a failed run.
    const auto reply = orvane.ask(words({"run", "Left Hlaf"}));
    EXPECT_EQ(reply.status, 1);
    EXPECT_EQ(reply.output, QString());
    EXPECT_EQ(reply.errors, tr("cli.run.unknown", std::string("Left Hlaf")) + q("\n") +
                                tr("cli.run.closest") + q("\n  Left Half\n"));
    // The mover received no request at all, so a close name is only suggested and never run in
    // place of the typed one.
    EXPECT_TRUE(orvane.mover.received().empty());
    // With no name near enough, the hint about listing the layouts replaces the list of closest
    // names.
    EXPECT_EQ(orvane.ask(words({"run", "Nothing like it"})).errors,
              tr("cli.run.unknown", std::string("Nothing like it")) + q("\n") +
                  tr("cli.run.listHint") + q("\n"));
}

TEST(CommandHandler, ListsOneLayoutALineAndCallsTheApplication) {
    Answering orvane;
    const auto& layouts = orvane.store.layouts();
    // A line holds the name, the shortcut and the id, separated by tabs. The tab and line break
    // inside the second name become spaces, which keeps one layout to a line, and its missing
    // shortcut leaves an empty column, hence the two tabs in a row.
    const QString expected = q("Left Half\tCtrl+Alt+←\t%1\nTab here and there\t\t%2\n")
                                 .arg(QString::fromStdString(layouts[0].id.string()),
                                      QString::fromStdString(layouts[1].id.string()));
    EXPECT_EQ(orvane.ask(words({"list"})), (InstanceReply{0, expected, {}}));

    // No words at all mean Show, and "settings" ends in the same callback, so "show" is expected
    // twice below.
    EXPECT_EQ(orvane.ask(words({})), InstanceReply{});
    EXPECT_EQ(orvane.ask(words({"settings"})), InstanceReply{});
    EXPECT_EQ(orvane.ask(words({"grid"})), InstanceReply{});
    EXPECT_EQ(orvane.ask(words({"panel"})), InstanceReply{});
    std::vector<std::string> order;
    // Calls the handler directly, not through ask(), so that the reply can be written into the
    // same record as the callbacks.
    orvane.handler.handle(words({"quit"}), [&](const InstanceReply&) {
        order.emplace_back("replied");
        orvane.calls.emplace_back("replied");
    });
    // The reply must come before the quit callback, or the sender could lose its answer to an
    // application already ending. Nothing serves the event loop in between, so both happen before
    // handle() returns.
    EXPECT_EQ(orvane.calls,
              (std::vector<std::string>{"show", "show", "grid", "panel", "replied", "quit"}));

    const auto wrong = orvane.ask(words({"lsit"}));
    // Status 2 marks words that are no valid command, as against 1 for a valid command that did
    // not succeed.
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(
        wrong.errors,
        CommandLine::text({CommandLine::UsageError::Kind::unknownCommand, q("lsit")}) + q("\n"));
}

TEST(CommandHandler, ExportsAndImportsTheLibrary) {
    Answering orvane;
    const QTemporaryDir folder;
    // The space in the file name checks that a path travels as one word.
    const QString file = folder.filePath(q("layouts backup.json"));
    EXPECT_EQ(orvane.ask(words({"export", "--", file.toUtf8().constData()})),
              (InstanceReply{0, tr("cli.export.done", file) + q("\n"), {}}));
    // A copy, not a reference: the imports below change the store, and the comparison needs the
    // layouts as they were.
    const auto before = orvane.store.layouts();
    // Merged, a library's own layouts are all there already; replaced, it is the same again.
    EXPECT_EQ(orvane.ask(words({"import", file.toUtf8().constData()})).status, 0);
    EXPECT_EQ(orvane.ask(words({"import", "--replace", file.toUtf8().constData()})).status, 0);
    // The same ids, names and order as before: neither way of importing leaves a layout twice.
    EXPECT_EQ(orvane.store.layouts(), before);

    const QString missing = folder.filePath(q("missing.json"));
    EXPECT_EQ(
        orvane.ask(words({"import", missing.toUtf8().constData()})),
        (InstanceReply{1, {}, tr("cli.import.failed", missing, tr("import.missing")) + q("\n")}));
}

// The socket channel in a folder of its own, as $XDG_RUNTIME_DIR would hold it.
struct Runtime {
    // The variable has to be set before SocketChannel::folder() is called, so each test creates
    // its Runtime first.
    Runtime() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path())); }
    // Removes the variable altogether and does not restore a value it had before, so later code in
    // this process finds it unset.
    ~Runtime() { qunsetenv("XDG_RUNTIME_DIR"); }
    QString folder() const { return dir.filePath(q("org.orvane.Orvane")); }
    QTemporaryDir dir;
};

// Sends from another thread, as another process would, while this one serves its loop.
std::expected<InstanceReply, std::variant<Instance::NotRunning, SystemError>> sendAside(
    const QString& folder, const QStringList& words) {
    // The waiting loop polls this flag and not the result, which the other thread may be writing
    // at that moment.
    std::atomic<bool> done = false;
    std::optional<std::expected<InstanceReply, std::variant<Instance::NotRunning, SystemError>>>
        result;
    std::thread sender([&] {
        result = SocketChannel::send(folder, words, false);
        done = true;
    });
    EXPECT_TRUE(test::waitUntil([&] { return done.load(); }));
    // Joined even when the wait above has failed: the thread refers to local variables of this
    // function, and destroying a thread not yet joined would end the program. After the join the
    // result is certain to be set.
    sender.join();
    return *result;
}

TEST(SocketChannel, OneHolderAnswersAndItsLockDiesWithIt) {
    const std::expected<InstanceReply, std::variant<Instance::NotRunning, SystemError>> notRunning(
        std::unexpect, Instance::NotRunning{});
    Runtime runtime;
    const auto folder = SocketChannel::folder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, runtime.folder());
    struct stat status {};
    // Asking for the folder has also created it. The mask 0777 drops the file type from the mode
    // and leaves the permissions, which must be the owner's alone.
    ASSERT_EQ(stat(QFile::encodeName(*folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Nobody has claimed the folder yet, and that is reported as NotRunning, not as a system
    // error.
    EXPECT_EQ(sendAside(*folder, words({"list"})), notRunning);
    {
        auto first = SocketChannel::claim(*folder);
        ASSERT_TRUE(first);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<InstanceChannel>>(*first));
        // A reference, because the channel remains owned by `first`: it ends with this block,
        // which is what the checks after the block rely on.
        auto& channel = std::get<std::unique_ptr<InstanceChannel>>(*first);
        QStringList heard;
        channel->serve([&](const QStringList& asked, const InstanceChannel::Reply& reply) {
            heard = asked;
            reply({1, q("out ⌃⌥→\n"), q("err\n")});
        });
        // Status, output and errors each arrive as sent, with the characters outside ASCII and the
        // line breaks intact.
        EXPECT_EQ(sendAside(*folder, words({"run", "--", "Right Half"})),
                  (InstanceReply{1, q("out ⌃⌥→\n"), q("err\n")}));
        EXPECT_EQ(heard, words({"run", "--", "Right Half"}));

        // Both claims come from this one process, so the lock has to exclude its own process too.
        // A POSIX record lock taken with fcntl would not, as it belongs to the whole process.
        auto second = SocketChannel::claim(*folder);
        ASSERT_TRUE(second);
        EXPECT_TRUE(std::holds_alternative<Instance::Running>(*second));
    }
    // The lock file stays behind, as after a kill (the e2e test kills one), and blocks nobody.
    EXPECT_TRUE(QFile::exists(*folder + q("/instance.lock")));
    // Whether Orvane runs is therefore not decided by the lock file's existence: with the file
    // there but its holder gone, the answer is NotRunning again, and a new claim succeeds.
    EXPECT_EQ(sendAside(*folder, words({"list"})), notRunning);
    auto again = SocketChannel::claim(*folder);
    ASSERT_TRUE(again);
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<InstanceChannel>>(*again));
}

TEST(SocketChannel, TheFolderIsTheUsersAlone) {
    Runtime runtime;
    const QByteArray folder = QFile::encodeName(runtime.folder());
    // The folder exists beforehand with wider permissions, so folder() has to narrow them and not
    // only create it correctly.
    ASSERT_EQ(mkdir(folder.constData(), 0755), 0);
    ASSERT_TRUE(SocketChannel::folder());
    struct stat status {};
    ASSERT_EQ(stat(folder.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "group and others lose their access";

    // A link in its place could lead to a folder of someone else's.
    ASSERT_EQ(rmdir(folder.constData()), 0);
    const QByteArray elsewhere = QFile::encodeName(runtime.dir.filePath(q("elsewhere")));
    // The link's target belongs to the same user and has mode 0700, so being a link is the only
    // thing left to refuse it for.
    ASSERT_EQ(mkdir(elsewhere.constData(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.constData(), folder.constData()), 0);
    EXPECT_FALSE(SocketChannel::folder());
}

// A request past the socket's 64 KiB is refused on the bus as well, before anything handles it:
// a 20 MB name would otherwise be matched against every layout's.
TEST(BusChannel, ARequestPastTheLimitIsRefusedUnheard) {
    QProcess daemon;
    // A bus of the test's own. It prints its address on the standard output, and without forking
    // it stays the child process that kill() ends below.
    daemon.start(q("dbus-daemon"), {q("--session"), q("--nofork"), q("--print-address")});
    if (!daemon.waitForStarted(30'000)) {
        GTEST_SKIP() << "no dbus-daemon";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemon.canReadLine(); }, 30'000));
    const QByteArray address = daemon.readLine().trimmed();
    // Clients of the session bus find it through this variable, and claim() takes no address, so
    // it must be set first.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    {
        auto claimed = BusChannel::claim();
        ASSERT_TRUE(claimed);
        auto& channel = std::get<std::unique_ptr<InstanceChannel>>(*claimed);
        QStringList heard;
        channel->serve([&](const QStringList& asked, const InstanceChannel::Reply& reply) {
            heard = asked;
            reply({});
        });
        // Calls from a thread and a connection of its own, because the blocking call waits for an
        // answer that this thread gives from its event loop.
        const auto call = [&](const QStringList& sent) {
            std::atomic<bool> done = false;
            QDBusMessage answer;
            std::thread caller([&] {
                QDBusConnection other =
                    QDBusConnection::connectToBus(QString::fromUtf8(address), q("caller"));
                QDBusMessage message =
                    QDBusMessage::createMethodCall(q("org.orvane.Orvane"), q("/org/orvane/Orvane"),
                                                   q("org.orvane.Orvane"), q("Command"));
                // The whole list goes in as a single argument, an array of strings, not as one
                // argument per word.
                message << sent;
                answer = other.call(message, QDBus::Block, 60'000);
                done = true;
            });
            // Waits longer than the call's own limit of 60 seconds, so a call without an answer
            // ends by itself before this wait gives up.
            EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 90'000));
            caller.join();
            // Qt keeps connections by name, and connecting under a name still in use would return
            // the old one. Dropping it here gives the next call a fresh connection.
            QDBusConnection::disconnectFromBus(q("caller"));
            return answer;
        };
        const QDBusMessage refused = call({q("run"), QString(20'000'000, QLatin1Char('x'))});
        EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(refused.errorName(), q("org.freedesktop.DBus.Error.LimitsExceeded"));
        // The refusal came without the handler being called.
        EXPECT_TRUE(heard.isEmpty());
        // The channel still answers an ordinary request after refusing one.
        const QDBusMessage answered = call({q("run"), QString(1000, QLatin1Char('x'))});
        EXPECT_EQ(answered.type(), QDBusMessage::ReplyMessage);
        // value() yields an empty string when the list is too short, so a missing word fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(heard.value(1).size(), 1000);
    }
    // The block above has already ended the channel, so it is gone before its bus is.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    daemon.kill();
    daemon.waitForFinished();
}

// The close names are looked for in bounded time whatever is typed: a name of 64 KiB, a layout
// name as long, neither near any other.
TEST(LayoutMatch, TheClosestNamesOfAHugeNameAreFoundAtOnce) {
    const std::string huge(32 * 1024, 'x');
    std::vector<WindowLayout> layouts{
        {Uuid::random(), "Left Half", WindowAction::center(), {}},
        {Uuid::random(), std::string(32 * 1024, 'y'), WindowAction::center(), {}}};
    // Comparing letter by letter would take about 32,768 x 300 steps for each of these, near ten
    // thousand million for the thousand, and another thousand million for the long name of y's.
    for (int i = 0; i < 1000; ++i) {
        layouts.push_back({Uuid::random(), std::string(300, 'x'), WindowAction::center(), {}});
    }
    const auto match = LayoutMatch::find(layouts, huge);
    ASSERT_TRUE(std::holds_alternative<LayoutMatch::Unknown>(match.value));
    // The names of 300 x's are not offered, although the typed name contains them: they are more
    // than 32,000 edits away.
    EXPECT_TRUE(std::get<LayoutMatch::Unknown>(match.value).closest.empty());
    // An ordinary slip, one letter left out, still finds its name among the thousand others.
    const auto near = LayoutMatch::find(layouts, "Left Hlf");
    EXPECT_EQ(std::get<LayoutMatch::Unknown>(near.value).closest,
              std::vector<std::string>{"Left Half"});
}

}  // namespace
}  // namespace orvane
