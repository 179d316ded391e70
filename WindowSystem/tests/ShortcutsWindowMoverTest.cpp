// ShortcutsWindowMoverTest.cpp: the mover's commands, request, response and retry against a fake
// shortcuts tool (a shell script that answers from files and records how it was called).
#include "WindowSystem/ShortcutsWindowMover.h"

#include "WindowSystem/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "WindowSystem/tests/MoverCalls.h"
#include "WindowSystem/tests/TemporaryFolder.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using testing::installNow;
using testing::InstallResult;
using testing::moveNow;
using testing::moverError;
using testing::MoveResult;
using testing::statusNow;

// A stand-in for the shortcuts tool. "list" prints the file "list"; "run <id>" saves its input
// as "request" and prints "response.<id>"; "open <file>" saves the file's path as "opened".
// Each exits with the number in "<same name>.status" (0 without one) and sleeps first when
// "<command>.hang" exists, or floods its output without end when "<command>.flood" exists. Every
// call is appended to "calls", each run writes its process id to "run.pid" as it starts, and
// each run that has read its request saves it as "request" (so a run started later, still
// waiting, leaves the last one alone) and adds a line to "ran".
class FakeTool {
public:
    FakeTool() {
        const std::string dir = m_folder.path().string();
        std::ofstream script(tool());
        // The folder goes into the script between single quotes, so its path must not contain one.
        // A call is recorded before the hang and flood checks, so a stuck call counts too. exec
        // keeps the process id, so stopping that process stops the sleep itself. A request is
        // written under a name with the process id and then renamed, so a test does not read half
        // of one; the line in "ran" follows after that.
        script << "#!/bin/sh\n"
                  "dir='"
               << dir
               << "'\n"
                  "printf '%s\\n' \"$*\" >> \"$dir/calls\"\n"
                  "[ \"$1\" = run ] && printf '%s' $$ > \"$dir/run.pid\"\n"
                  "[ -f \"$dir/$1.hang\" ] && exec sleep 10\n"
                  "[ -f \"$dir/$1.flood\" ] && exec cat /dev/zero\n"
                  "code() { if [ -f \"$dir/$1.status\" ]; then cat \"$dir/$1.status\"; "
                  "else echo 0; fi; }\n"
                  "case \"$1\" in\n"
                  "list) cat \"$dir/list\" 2>/dev/null; exit $(code list) ;;\n"
                  "run) cat > \"$dir/request.$$\"; mv \"$dir/request.$$\" \"$dir/request\";"
                  " echo >> \"$dir/ran\";"
                  " cat \"$dir/response.$2\" 2>/dev/null;"
                  " exit $(code \"response.$2\") ;;\n"
                  "open) printf '%s' \"$2\" > \"$dir/opened\"; exit $(code opened) ;;\n"
                  "esac\n"
                  "exit 64\n";
        // The script must be closed before it is run: its text has to be flushed, and Linux
        // refuses to execute a file that is still open for writing.
        script.close();
        std::filesystem::permissions(tool(), std::filesystem::perms::owner_all);
    }

    [[nodiscard]] std::filesystem::path tool() const { return m_folder.path() / "shortcuts"; }
    [[nodiscard]] const std::filesystem::path& folder() const { return m_folder.path(); }

    // Replaces the whole file. Binary mode lets a response hold any bytes, a NUL included.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(m_folder.path() / name, std::ios::binary) << text;
    }
    void remove(const std::string& name) const { std::filesystem::remove(m_folder.path() / name); }
    void setList(const std::string& text) const { write("list", text); }
    // The status file is written even for 0, so a status from an earlier call does not linger.
    // setResponse("ID", found, 5) makes the script print found for "run ID" and exit with 5.
    void setResponse(const std::string& identifier, const std::string& text, int status = 0) const {
        write("response." + identifier, text);
        write("response." + identifier + ".status", std::to_string(status));
    }

    // A file that does not exist reads as an empty string, which tests use to see that no run has
    // read its request yet.
    [[nodiscard]] std::string read(const std::string& name) const {
        std::ifstream in(m_folder.path() / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Each call's arguments, one line each, oldest first; cleared by clearCalls().
    [[nodiscard]] std::vector<std::string> calls() const {
        // The script joins the arguments of a call with spaces, so {"run", "ID"} is recorded as
        // the line "run ID".
        std::vector<std::string> lines;
        std::istringstream in(read("calls"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    void clearCalls() const { remove("calls"); }

private:
    TemporaryFolder m_folder;
};

// This and runCall() spell out the exact lines the script records, so a change to the mover's
// arguments or their order shows up in the comparisons.
const std::string listCall = "list --show-identifiers";
std::string runCall(const std::string& identifier) {
    return "run " + identifier + " --input-path - --output-path -";
}
// The answer for a request of exactly one move whose window was found; requests with more moves
// need a "found" list of their own length.
const std::string found = R"({"version":1,"found":[1]})";

// The first rectangle is where the window is now, the second the frame asked for. The id is not
// part of the request; it is what failures and answers name the window by.
WindowMove sampleMove(std::uint32_t id = 42, std::string app = "xterm") {
    return {{id, 1234, std::move(app), {10, 20, 300, 200}}, {0, 0, 720, 450}};
}

class ShortcutsWindowMoverTest : public ::testing::Test {
protected:
    // Declared before the mover, whose initializer needs the tool's path. Members are destroyed in
    // reverse, so the mover has ended before the folder it works with goes.
    FakeTool fake;
    ShortcutsWindowMover mover{5s, fake.tool()};
};

TEST_F(ShortcutsWindowMoverTest, NoMovesRunNothing) {
    // An empty list of moves succeeds at once, without even asking for the list of shortcuts, so
    // this holds where none is installed.
    EXPECT_EQ(moveNow(mover, {}), MoveResult());
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(ShortcutsWindowMoverTest, FindsTheMoverShortcutInTheList) {
    struct Case {
        const char* list;
        // The identifier the move must run; empty when the shortcut must count as missing.
        std::string identifier;
    };
    // The name must match exactly, in case and spacing, and the entry must end in ")". The first
    // of two matching entries wins, as ID-2 shows, and the last line needs no line break. ID-7
    // lacks its closing bracket, ID-8 the space before the opening one, and ID-10 has a space
    // after the end.
    const Case cases[] = {
        {"Orvane v1 (ID-1)\n", "ID-1"},
        {"Other (X)\nOrvane v1 (ID-2)\nOrvane v1 (ID-3)", "ID-2"},
        {"\n\nOrvane v1 (ID-4)\n\n", "ID-4"},
        // Split at the last " (": this name is "Orvane v1 (copy)", not the mover shortcut.
        {"Orvane v1 (copy) (ID-5)\n", ""},
        {"Notes (work) (N-1)\nOrvane v1 (ID-6)\n", "ID-6"},
        {"Orvane v1 (ID-7\n", ""},
        {"Orvane v1(ID-8)\n", ""},
        {"orvane v1 (ID-9)\n", ""},
        {"Orvane v1 (ID-10) \n", ""},
        // Bytes that are not UTF-8 elsewhere do not hide the entry.
        {"\xff\xfe\xc3 (X)\nOrvane v1 (ID-11)\n", "ID-11"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // Each case needs a new tool and mover, since an identifier cached in one case would spare
        // the next its list call and upset the recorded calls.
        FakeTool tool;
        ShortcutsWindowMover fresh(5s, tool.tool());
        tool.setList(c.list);
        if (!c.identifier.empty()) {
            tool.setResponse(c.identifier, found);
        }
        EXPECT_EQ(statusNow(fresh),
                  c.identifier.empty() ? MoverStatus::notInstalled : MoverStatus::ready);
        const auto moved = moveNow(fresh, {sampleMove()});
        if (c.identifier.empty()) {
            EXPECT_EQ(moved, moverError(MoverError::notInstalled()));
            // A missing shortcut is not remembered: the status and the move each list again, so
            // one installed in between would be found.
            EXPECT_EQ(tool.calls(), (std::vector{listCall, listCall}));
        } else {
            EXPECT_EQ(moved, MoveResult());
            // The status call cached the identifier: the move lists nothing.
            EXPECT_EQ(tool.calls(), (std::vector{listCall, runCall(c.identifier)}));
        }
    }
}

TEST_F(ShortcutsWindowMoverTest, StatusIsUnavailableWhenTheListCannotBeHad) {
    // The list names the shortcut, so the exit status 3 alone makes the answer unavailable and not
    // ready.
    fake.setList("Orvane v1 (ID)\n");
    fake.write("list.status", "3");
    EXPECT_EQ(statusNow(mover), MoverStatus::unavailable);

    fake.remove("list.status");
    fake.write("list.hang", "");
    // The script sleeps for 10 seconds on "list.hang", far beyond this mover's 200 milliseconds.
    // The status file was removed first, so the timeout is the one cause left.
    ShortcutsWindowMover impatient(200ms, fake.tool());
    EXPECT_EQ(statusNow(impatient), MoverStatus::unavailable);

    ShortcutsWindowMover missing(5s, fake.folder() / "no-such-tool");
    EXPECT_EQ(statusNow(missing), MoverStatus::unavailable);
}

TEST_F(ShortcutsWindowMoverTest, ListFailuresPassThroughMove) {
    fake.write("list.status", "3");
    // The move has no cached identifier and must list first; the list's exit status 3 becomes the
    // move's own error, and no run follows.
    EXPECT_EQ(moveNow(mover, {sampleMove()}), moverError(MoverError::failed(3)));

    ShortcutsWindowMover missing(5s, fake.folder() / "no-such-tool");
    const auto launch = moveNow(missing, {sampleMove()});
    ASSERT_FALSE(launch.has_value());
    // A failure holds either a MoverError or a SystemError. A tool that cannot be started gives
    // the second kind, with the system's error number.
    const auto* error = std::get_if<SystemError>(&launch.error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, ENOENT);
}

TEST_F(ShortcutsWindowMoverTest, ChecksTheResponse) {
    struct Case {
        std::string response;
        MoveResult expected;
    };
    const auto unexpected = moverError(MoverError::unexpectedResponse());
    // Accepted are extra keys, another key order, 1.0 for version 1, and whole numbers such as 7
    // and -1, which count as found. Refused are another version, a "found" list whose length
    // differs from the number of moves, entries that are not whole numbers, and anything after the
    // JSON value, even behind a NUL byte.
    const Case cases[] = {
        {found, {}},
        {R"({"found":[7],"version":1,"more":{"a":1}})", {}},
        {R"({"version":1.0,"found":[-1]})", {}},
        {R"({"version":1,"found":[0]})", moverError(MoverError::windowNotFound({42}))},
        // 2: the window was tiled and made floating to be placed.
        {R"({"version":1,"found":[2]})", MoverAnswer{{42}}},
        {R"({"version":2,"found":[1]})", unexpected},
        {R"({"version":1,"found":[1,1]})", unexpected},
        {R"({"version":1,"found":[]})", unexpected},
        {R"({"version":1,"found":["1"]})", unexpected},
        {R"({"version":1,"found":[1.5]})", unexpected},
        {R"({"version":1,"found":1})", unexpected},
        {R"({"found":[1]})", unexpected},
        {R"({"version":1})", unexpected},
        {R"([{"version":1,"found":[1]}])", unexpected},
        {R"({"version":1,"found":[1]} trailing)", unexpected},
        {std::string(R"({"version":1,"found":[1]})") + '\0' + "trailing", unexpected},
        {"", unexpected},
        {"not JSON at all", unexpected},
        // Nesting as deep as the output limit allows.
        {std::string(ChildProcess::outputLimit, '{'), unexpected},
    };
    fake.setList("Orvane v1 (ID)\n");
    for (const auto& c : cases) {
        // Cut to 60 characters because the last response is as long as the output limit.
        SCOPED_TRACE(c.response.substr(0, 60));
        fake.setResponse("ID", c.response);
        EXPECT_EQ(moveNow(mover, {sampleMove()}), c.expected);
    }
}

TEST_F(ShortcutsWindowMoverTest, ReportsEveryWindowNotFoundOrMadeFloating) {
    fake.setList("Orvane v1 (ID)\n");
    // Entries answer the moves by position, so zeros in first and third place stand for windows 7
    // and 9. One missing window makes the whole move a failure, although window 8 was found.
    fake.setResponse("ID", R"({"version":1,"found":[0,1,0]})");
    EXPECT_EQ(moveNow(mover, {sampleMove(7), sampleMove(8), sampleMove(9)}),
              moverError(MoverError::windowNotFound({7, 9})));
    // A 2 counts as found, so the move succeeds and its answer names windows 7 and 9 as made
    // floating.
    fake.setResponse("ID", R"({"version":1,"found":[2,1,2]})");
    EXPECT_EQ(moveNow(mover, {sampleMove(7), sampleMove(8), sampleMove(9)}),
              MoveResult(MoverAnswer{{7, 9}}));
}

TEST_F(ShortcutsWindowMoverTest, RetriesOnceUnderTheNewIdentifierWhenTheCachedOneIsGone) {
    fake.setList("Orvane v1 (OLD)\n");
    // This status call puts OLD in the mover's cache, so the move below starts with an identifier
    // that is no longer listed.
    ASSERT_EQ(statusNow(mover), MoverStatus::ready);
    fake.setList("Orvane v1 (NEW)\n");
    fake.setResponse("OLD", "", 1);
    fake.setResponse("NEW", found);
    fake.clearCalls();

    EXPECT_EQ(moveNow(mover, {sampleMove()}), MoveResult());
    // The failed run under OLD leads to a new list, and the different identifier found there to
    // one more run.
    EXPECT_EQ(fake.calls(), (std::vector{runCall("OLD"), listCall, runCall("NEW")}));

    // The new identifier is cached.
    fake.clearCalls();
    EXPECT_EQ(moveNow(mover, {sampleMove()}), MoveResult());
    EXPECT_EQ(fake.calls(), (std::vector{runCall("NEW")}));
}

TEST_F(ShortcutsWindowMoverTest, FailedRunsReportTheirStatus) {
    struct Case {
        const char* name;
        // The list after the first, failing run of OLD under a cached identifier.
        std::string listAfter;
        // The exit status of a run under NEW; the first two cases do not get that far, so their 0
        // has no effect.
        int newStatus;
        MoveResult expected;
        std::vector<std::string> calls;
    };
    // What follows a failed run depends on the new list. The same identifier again means the
    // shortcut is still there, so the first status, 5, is reported. No entry means notInstalled.
    // Another identifier gets one run, and its status, 6, replaces the first, with no third
    // attempt.
    const Case cases[] = {
        {"cached identifier still listed",
         "Orvane v1 (OLD)\n",
         0,
         moverError(MoverError::failed(5)),
         {runCall("OLD"), listCall}},
        {"shortcut gone",
         "Other (X)\n",
         0,
         moverError(MoverError::notInstalled()),
         {runCall("OLD"), listCall}},
        {"retry fails too",
         "Orvane v1 (NEW)\n",
         6,
         moverError(MoverError::failed(6)),
         {runCall("OLD"), listCall, runCall("NEW")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTool tool;
        ShortcutsWindowMover fresh(5s, tool.tool());
        tool.setList("Orvane v1 (OLD)\n");
        ASSERT_EQ(statusNow(fresh), MoverStatus::ready);
        tool.setList(c.listAfter);
        // The output is a good response in both runs, so a failure here shows that a non-zero exit
        // status outweighs what was printed.
        tool.setResponse("OLD", found, 5);
        tool.setResponse("NEW", found, c.newStatus);
        tool.clearCalls();
        EXPECT_EQ(moveNow(fresh, {sampleMove()}), c.expected);
        EXPECT_EQ(tool.calls(), c.calls);
    }

    // Without a cached identifier a failed run is not retried.
    fake.setList("Orvane v1 (ID)\n");
    fake.setResponse("ID", found, 2);
    // The fixture's mover has not been used so far in this test, so this move lists first. The
    // identifier is then fresh, and listing again after the failure would tell nothing new.
    EXPECT_EQ(moveNow(mover, {sampleMove()}), moverError(MoverError::failed(2)));
    EXPECT_EQ(fake.calls(), (std::vector{listCall, runCall("ID")}));
}

TEST_F(ShortcutsWindowMoverTest, ARunPastTheTimeoutFailsWithTimedOut) {
    fake.setList("Orvane v1 (ID)\n");
    // Hangs the run but not the list, which must still answer within the 200 milliseconds for the
    // move to get as far as the run.
    fake.write("run.hang", "");
    ShortcutsWindowMover impatient(200ms, fake.tool());
    EXPECT_EQ(moveNow(impatient, {sampleMove()}), moverError(MoverError::timedOut()));
}

TEST_F(ShortcutsWindowMoverTest, AToolThatFloodsItsOutputFailsAndSaysWhy) {
    fake.setList("Orvane v1 (ID)\n");
    // The script then copies /dev/zero without end. The mover must give up at its output limit
    // with EMSGSIZE and not wait for the 5 second timeout.
    fake.write("run.flood", "");
    const auto result = moveNow(mover, {sampleMove()});
    ASSERT_FALSE(result.has_value());
    const auto* error = std::get_if<SystemError>(&result.error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, EMSGSIZE);
    EXPECT_NE(error->description.find("standard output"), std::string::npos);
}

TEST_F(ShortcutsWindowMoverTest, SendsTheRequestAsJson) {
    fake.setList("Orvane v1 (ID)\n");
    fake.setResponse("ID", R"({"version":1,"found":[1,1]})");
    // Quotes, a backslash and control characters need escaping in JSON, and the multi-byte UTF-8
    // characters must come through unchanged.
    const std::string awkward = "Caf\xC3\xA9 \"quoted\" back\\slash \xE6\x97\xA5\xE6\x9C\xAC\n\t";
    // The fractions and the large number are exact in binary floating point, so they can be
    // compared for equality after the trip through text.
    WindowMove second{{9, 77, awkward, {-1440.5, 0.25, 1e6, 3}}, {1.5, -2, 640, 480}};
    ASSERT_EQ(moveNow(mover, {sampleMove(), second}), MoveResult());

    const std::string text = fake.read("request");
    // A line break before the first space would make the two positions differ. The one in the
    // app's name is sent as an escape and not as a raw character.
    EXPECT_EQ(text.find_first_of(" \n"), text.find(' ')) << "compact, no line breaks";
    const Json request = Json::parse(text);
    EXPECT_EQ(request["version"], 1);
    ASSERT_EQ(request["moves"].size(), 2u);
    const Json& move = request["moves"][1];
    EXPECT_EQ(move["window"]["app"].get<std::string>(), awkward);
    EXPECT_EQ(move["window"]["x"].get<double>(), -1440.5);
    EXPECT_EQ(move["window"]["y"].get<double>(), 0.25);
    EXPECT_EQ(move["window"]["width"].get<double>(), 1e6);
    EXPECT_EQ(move["window"]["height"].get<double>(), 3);
    // The JSON library compares whole and floating-point numbers by value, so 640 matches whether
    // it was sent as 640 or 640.0.
    EXPECT_EQ(move["frame"], (Json{{"x", 1.5}, {"y", -2}, {"width", 640}, {"height", 480}}));
    EXPECT_FALSE(move["window"].contains("id")) << "the window number is not sent";
    EXPECT_EQ(request["moves"][0]["window"]["app"], "xterm");
}

TEST_F(ShortcutsWindowMoverTest, ARequestThatCannotBeEncodedRunsNothing) {
    fake.setList("Orvane v1 (ID)\n");
    // The byte 0xFF cannot occur in UTF-8, so the app name has no valid form in JSON.
    const auto notUtf8 = moveNow(mover, {sampleMove(1, "bad \xff name")});
    ASSERT_FALSE(notUtf8.has_value());
    EXPECT_EQ(std::get<SystemError>(notUtf8.error()).code, EILSEQ);

    auto infinite = sampleMove();
    // JSON has no way to write infinity, so the request must be refused and not sent with some
    // other value in its place.
    infinite.frame.width = INFINITY;
    const auto notANumber = moveNow(mover, {infinite});
    ASSERT_FALSE(notANumber.has_value());
    EXPECT_TRUE(std::holds_alternative<SystemError>(notANumber.error()));
    // The shortcut is listed and would have been found, so the empty record shows that a request
    // is encoded before the tool is first called.
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(ShortcutsWindowMoverTest, InstallOpensTheShortcutFileBesideTheTool) {
    // Without the shortcut file the mover itself reports ENOENT; the tool is not started.
    const auto missing = installNow(mover);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(std::get<SystemError>(missing.error()).code, ENOENT);
    EXPECT_TRUE(fake.calls().empty());

    // The contents do not matter here: the fake tool just records the path it was given, which
    // must be that of the file beside it.
    fake.write("Orvane v1.shortcut", "{}");
    EXPECT_EQ(installNow(mover), InstallResult());
    EXPECT_EQ(fake.read("opened"), (fake.folder() / "Orvane v1.shortcut").string());

    // "open" takes its exit status from "opened.status", and the mover passes it on as failed(4).
    fake.write("opened.status", "4");
    EXPECT_EQ(installNow(mover), moverError(MoverError::failed(4)));
}

TEST_F(ShortcutsWindowMoverTest, RunsOperationsInOrderOnItsOwnThread) {
    fake.setList("Orvane v1 (ID)\n");
    fake.setResponse("ID", found);
    std::mutex mutex;
    std::vector<std::string> order;
    std::set<std::thread::id> threads;
    std::promise<void> last;
    // Locks because it runs on whichever thread calls back, which the test does not take for
    // granted to be a single one.
    auto note = [&](std::string what) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(what));
        threads.insert(std::this_thread::get_id());
    };
    // The three operations are started without waiting in between, so the order recorded is the
    // one the mover kept.
    mover.status([&](MoverStatus) { note("status"); });
    mover.move({sampleMove()}, [&](MoveResult) { note("move"); });
    mover.install([&](InstallResult) {
        note("install");
        last.set_value();
    });
    // Waits for the last callback. Its set_value() comes after the notes were taken, so they can
    // be read below without the lock.
    last.get_future().get();
    EXPECT_EQ(order, (std::vector<std::string>{"status", "move", "install"}));
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST_F(ShortcutsWindowMoverTest, DestroyingTheMoverCancelsWhatIsRunningAndQueued) {
    fake.setList("Orvane v1 (ID)\n");
    fake.write("run.hang", "");
    // Both promises are declared outside the block because the callbacks may run while the mover
    // is being destroyed, at the end of that block.
    std::promise<MoveResult> moved;
    std::promise<MoverStatus> statused;
    const auto start = std::chrono::steady_clock::now();
    {
        ShortcutsWindowMover doomed(30s, fake.tool());
        doomed.move({sampleMove()}, [&](MoveResult r) { moved.set_value(std::move(r)); });
        doomed.status([&](MoverStatus s) { statused.set_value(s); });
        // Let the run start before the mover goes.
        for (int i = 0; i < 200 && fake.calls().size() < 2; ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }
    // Well below both the script's 10 second sleep and the mover's 30 second timeout, so the run
    // was stopped and not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    const auto result = moved.get_future().get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(std::get<SystemError>(result.error()).code, ECANCELED);
    // The status was still queued behind the move, yet its callback is called too, so a caller
    // waiting for it does not hang.
    EXPECT_EQ(statused.get_future().get(), MoverStatus::unavailable);
}

// Waits until `condition` holds; whether it did within 10 seconds.
template <typename Condition>
bool becomes(Condition condition) {
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < until;) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    // One last look, in case the condition came true during the final sleep.
    return condition();
}

TEST_F(ShortcutsWindowMoverTest, APreparedRunStartsAheadAndTakesTheMove) {
    fake.setList("Orvane v1 (ID)\n");
    fake.setResponse("ID", found);
    // Nothing cached yet: nothing to start ahead, and the move lists first.
    mover.prepare();
    EXPECT_EQ(moveNow(mover, {sampleMove()}), MoveResult());
    // Two calls and not three: the prepare() before the move had no identifier to start a run
    // with.
    EXPECT_EQ(fake.calls(), (std::vector{listCall, runCall("ID")}));

    fake.clearCalls();
    // The earlier move left a line in "ran"; without removing it, the check for a waiting run
    // could not tell old from new.
    fake.remove("ran");
    mover.prepare();
    ASSERT_TRUE(becomes([&] { return fake.calls().size() == 1; })) << "started before the move";
    // The script adds its line after it has read its input to the end, so an empty "ran" beside a
    // recorded call means the run is still waiting.
    EXPECT_EQ(fake.read("ran"), "") << "waiting for its request";
    EXPECT_EQ(moveNow(mover, {sampleMove()}), MoveResult());
    // Still one call: the move used the run already started and needed neither a list nor a run of
    // its own.
    EXPECT_EQ(fake.calls(), (std::vector{runCall("ID")}));
    EXPECT_EQ(Json::parse(fake.read("request"))["moves"][0]["window"]["app"], "xterm");
}

TEST_F(ShortcutsWindowMoverTest, APreparedRunThatNoMoveTakesGetsAnEmptyRequest) {
    fake.setList("Orvane v1 (ID)\n");
    fake.setResponse("ID", found);
    ASSERT_EQ(statusNow(mover), MoverStatus::ready);
    fake.clearCalls();
    mover.prepare();
    // With no move coming, the mover has to end the run's input by itself, and within the 10
    // seconds that becomes() waits.
    ASSERT_TRUE(becomes([&] { return fake.read("ran") == "\n"; }));
    EXPECT_EQ(fake.read("request"), "");
    // The next move starts its own.
    EXPECT_EQ(moveNow(mover, {sampleMove()}), MoveResult());
    // The first entry is the run that was given up, the second the one started by the move, which
    // still needed no list.
    EXPECT_EQ(fake.calls(), (std::vector{runCall("ID"), runCall("ID")}));
}

// The state letter of process `pid` in /proc ('Z' for a zombie); none once it has been reaped.
std::optional<char> processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // The name in brackets may itself contain spaces and brackets, so the fields are counted from
    // the last ")". A process that has been reaped has no stat file, and reading the line fails.
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return std::nullopt;
    }
    // In "812 (cat) S 1" the last ")" is at 8, and two further on, past the space, stands the S.
    return line[line.rfind(')') + 2];
}

// The mover here is in the mode that keeps one run waiting at all times once it knows the
// identifier, so these tests follow process ids as well as calls.
class KeptSpareTest : public ::testing::Test {
protected:
    KeptSpareTest() {
        fake.setList("Orvane v1 (ID)\n");
        fake.setResponse("ID", found);
    }

    // The process id of the last run started, once it has started.
    pid_t lastRun() const {
        // The shell creates the file before printf fills it, so this waits for contents and not
        // for the file. Remove "run.pid" before a new run is due, or the id of the one before is
        // returned.
        EXPECT_TRUE(becomes([&] { return !fake.read("run.pid").empty(); }));
        const std::string pid = fake.read("run.pid");
        return pid.empty() ? 0 : static_cast<pid_t>(std::stol(pid));
    }

    FakeTool fake;
    ShortcutsWindowMover mover{5s, fake.tool(), ShortcutsWindowMover::SpareRun::kept};
};

TEST_F(KeptSpareTest, OneWaitsFromTheStatusOnTakesTheMoveAndIsStartedAgain) {
    EXPECT_EQ(statusNow(mover), MoverStatus::ready);
    // The status call lists, and the identifier it finds is enough to start the waiting run, with
    // no prepare() and no move.
    ASSERT_TRUE(becomes([&] { return fake.calls().size() == 2; }));
    EXPECT_EQ(fake.calls(), (std::vector{listCall, runCall("ID")}));
    EXPECT_EQ(fake.read("ran"), "") << "waiting for its request";
    const pid_t first = lastRun();
    // Removed while no other run is due, so that lastRun() below waits for the id of the next one.
    fake.remove("run.pid");

    EXPECT_EQ(moveNow(mover, {sampleMove()}), MoveResult());
    EXPECT_EQ(fake.read("ran"), "\n");
    // No state at all, not even that of a zombie: the mover has waited for the process by the time
    // the move is answered.
    EXPECT_EQ(processState(first), std::nullopt);
    EXPECT_EQ(Json::parse(fake.read("request"))["moves"][0]["window"]["app"], "xterm");
    // The next one waits for the next move, and takes it.
    ASSERT_TRUE(becomes([&] { return fake.calls().size() == 3; }));
    EXPECT_EQ(fake.calls().back(), runCall("ID"));
    const pid_t next = lastRun();
    EXPECT_EQ(moveNow(mover, {sampleMove()}), MoveResult());
    // Two lines for two moves: each was carried out by the run that had been waiting for it.
    EXPECT_EQ(fake.read("ran"), "\n\n");
    EXPECT_EQ(processState(next), std::nullopt);
}

TEST_F(KeptSpareTest, OneOfAShortcutThatWentOrChangedIsDismissed) {
    EXPECT_EQ(statusNow(mover), MoverStatus::ready);
    const pid_t first = lastRun();
    // Installed again under another identifier: the one waiting gets an empty request.
    fake.setList("Orvane v1 (NEW)\n");
    fake.setResponse("NEW", found);
    fake.remove("run.pid");
    EXPECT_EQ(statusNow(mover), MoverStatus::ready);
    // The four calls are the list, the run of ID, the second list and the run of NEW.
    ASSERT_TRUE(becomes([&] { return fake.calls().size() == 4; }));
    EXPECT_EQ(fake.read("ran"), "\n");
    EXPECT_EQ(fake.read("request"), "");
    EXPECT_EQ(processState(first), std::nullopt) << "waited for";
    EXPECT_EQ(fake.calls().back(), runCall("NEW"));
    const pid_t second = lastRun();

    // Removed: dismissed, and none started.
    fake.setList("");
    EXPECT_EQ(statusNow(mover), MoverStatus::notInstalled);
    // No new run follows that could show the dismissal is over, so this polls until the process
    // has been reaped.
    EXPECT_TRUE(becomes([&] { return !processState(second); }));
    EXPECT_EQ(fake.read("ran"), "\n\n");
    // The fifth call is the list that found nothing; a run after it would make six.
    EXPECT_EQ(fake.calls().size(), 5u);
}

TEST_F(KeptSpareTest, OneThatDiedIsReplacedByARunOfItsOwn) {
    EXPECT_EQ(statusNow(mover), MoverStatus::ready);
    const pid_t spare = lastRun();
    // A negative id signals a whole process group, so this relies on the waiting run leading one
    // of its own. It reaches the cat that reads the input as well as the shell.
    ASSERT_EQ(::kill(-spare, SIGKILL), 0);
    // Being a zombie means it is dead but not yet waited for, so it is the move that comes upon
    // the dead run.
    ASSERT_TRUE(becomes([&] { return processState(spare) == 'Z'; }));
    fake.clearCalls();
    EXPECT_EQ(moveNow(mover, {sampleMove()}), MoveResult());
    // Just the first call is checked, since the next waiting run may or may not have been recorded
    // by now.
    EXPECT_EQ(fake.calls().front(), runCall("ID")) << "no list: the move ran at once";
    // One line, from the run the move started; the killed one did not get as far as reading a
    // request.
    EXPECT_EQ(fake.read("ran"), "\n");
    EXPECT_EQ(processState(spare), std::nullopt);
}

TEST_F(KeptSpareTest, ItsRunIsTimedFromTheRequest) {
    FakeTool tool;
    tool.setList("Orvane v1 (ID)\n");
    tool.setResponse("ID", found);
    ShortcutsWindowMover quick(2s, tool.tool(), ShortcutsWindowMover::SpareRun::kept);
    EXPECT_EQ(statusNow(quick), MoverStatus::ready);
    // Two calls mean the waiting run has started, so its age is counted from here at the latest.
    ASSERT_TRUE(becomes([&] { return tool.calls().size() == 2; }));
    // Longer than the timeout since it started.
    std::this_thread::sleep_for(2500ms);
    // The run is at least 2.5 seconds old by now, with a timeout of 2. Timed from its start, it
    // would be over the limit before the request reached it.
    EXPECT_EQ(moveNow(quick, {sampleMove()}), MoveResult());
    EXPECT_EQ(tool.read("ran"), "\n");
}

TEST_F(KeptSpareTest, TheMoverGoingEndsIt) {
    pid_t spare = 0;
    {
        // A mover of its own, so that its end can be watched from inside the test. The fixture's
        // mover is not asked for anything and starts no run.
        ShortcutsWindowMover doomed(5s, fake.tool(), ShortcutsWindowMover::SpareRun::kept);
        EXPECT_EQ(statusNow(doomed), MoverStatus::ready);
        spare = lastRun();
    }
    // Checked once, without polling: the destructor must have ended the process and waited for it
    // before it returned.
    EXPECT_EQ(processState(spare), std::nullopt);
}

}  // namespace
}  // namespace orvane
