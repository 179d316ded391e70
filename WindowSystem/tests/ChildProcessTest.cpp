// ChildProcessTest.cpp: running real programs under a deadline, with output, input and failures.
#include "WindowSystem/ChildProcess.h"

#include "WindowSystem/tests/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::filesystem::path shell = "/bin/sh";

std::expected<ChildProcess::Result, ChildProcess::Error> runScript(
    const std::string& script, std::chrono::nanoseconds timeout = 5s,
    std::optional<std::string> input = std::nullopt, std::stop_token stop = {}) {
    // The whole script is one argument, so quoting inside it is the shell's affair; paths put into
    // scripts are quoted there.
    return ChildProcess::run(shell, {"-c", script}, std::move(input), timeout, stop);
}

// A timeout comes wrapped in a MoverError, while system failures are a separate alternative of the
// error, so both levels are looked at.
bool isTimedOut(const ChildProcess::Error& error) {
    const auto* mover = std::get_if<MoverError>(&error);
    return mover && mover->is<MoverError::TimedOut>();
}

// Whether the process whose id a script wrote into `pidFile` still exists (a zombie counts).
bool isRunning(const std::filesystem::path& pidFile) {
    std::ifstream in(pidFile);
    pid_t pid = 0;
    in >> pid;
    // A missing or empty file leaves the id at 0 and counts as not running. The check on 0
    // matters: kill(0, 0) addresses the caller's own process group and would succeed. Signal 0
    // only asks whether the process exists.
    return pid > 0 && ::kill(pid, 0) == 0;
}

// Whether `pid` names a process that has not yet exited (a zombie has exited).
bool isAlive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No stat file means the process has been reaped.
    if (!std::getline(stat, line)) {
        return false;
    }
    // The program name stands in parentheses and may itself hold spaces or parentheses, so the
    // last one is sought. In "12 (sh) S 1" it is at index 6 and the state letter at 8.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' &&
           line[close + 2] != 'X';
}

// A nonzero status or a death by signal is still a result, not an error, so a caller has to look
// at the status itself.
TEST(ChildProcessTest, ReturnsStatusAndOutputWhateverTheStatus) {
    struct Case {
        const char* script;
        std::int32_t status;
        std::string output;
    };
    const Case cases[] = {
        {"printf 'one\\ntwo'", 0, "one\ntwo"},
        {"echo partial; exit 1", 1, "partial\n"},
        {"exit 77", 77, ""},
        // A child ended by a signal reports the signal's number.
        {"kill -KILL $$", SIGKILL, ""},
        // Standard error is discarded, never mixed into the output.
        {"echo noise >&2; echo clean", 0, "clean\n"},
        // Without input, standard input is at its end at once.
        {"cat; echo after", 0, "after\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto result = runScript(c.script);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->output, c.output);
    }
}

TEST(ChildProcessTest, CollectsOutputUpToTheLimitInOrder) {
    auto result = runScript("seq 1 500000");
    ASSERT_TRUE(result.has_value());
    std::string expected;
    for (int i = 1; i <= 500000; ++i) {
        expected += std::to_string(i);
        expected += '\n';
    }
    // The numbers come to 3,388,895 bytes, far more than a pipe holds, so the output must be
    // drained while the child still writes.
    ASSERT_GT(expected.size(), 3'000'000u);
    ASSERT_LT(expected.size(), ChildProcess::outputLimit);
    EXPECT_EQ(result->output.size(), expected.size());
    // Compared as a boolean so that a failure does not print megabytes of text.
    EXPECT_TRUE(result->output == expected);
}

TEST(ChildProcessTest, EndsAChildThatFloodsItsOutput) {
    TemporaryFolder folder;
    const auto pidFile = folder.path() / "pid";
    const auto start = Clock::now();
    // The exec keeps the shell's process id, so the id written by $$ is that of cat, which would
    // never end by itself.
    auto result = runScript("echo $$ > '" + pidFile.string() + "'; exec cat /dev/zero", 30s);
    const auto elapsed = Clock::now() - start;
    ASSERT_FALSE(result.has_value());
    const auto* error = std::get_if<SystemError>(&result.error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, EMSGSIZE);
    EXPECT_NE(error->description.find("MiB"), std::string::npos) << error->description;
    // Ended as soon as the limit was passed, not at the deadline.
    EXPECT_LT(elapsed, 30s);
    EXPECT_FALSE(isRunning(pidFile));
    // What was collected was dropped with the run: the process never held more than the limit.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // The peak is that of the whole test process since it began, so what earlier tests in the same
    // process used counts towards these 100 MiB as well.
    EXPECT_LT(usage.ru_maxrss, 100L * 1024);  // kilobytes
}

TEST(ChildProcessTest, KillsAGrandchildThatIgnoresTerminationAfterTheGrace) {
    // The child itself ends at the first SIGTERM; its grandchild in the same group ignores it.
    TemporaryFolder folder;
    const auto pidFile = folder.path() / "grandchild";
    const auto start = Clock::now();
    // The grandchild's output goes to /dev/null, so it does not hold the output pipe open and the
    // run cannot notice it that way. The exec lets the first SIGTERM end the child itself.
    auto result =
        runScript("(trap '' TERM; while :; do sleep 0.05; done) >/dev/null & echo $! > '" +
                      pidFile.string() + "'; exec sleep 10",
                  200ms);
    const auto elapsed = Clock::now() - start;
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(isTimedOut(result.error()));
    // The group gets its full grace although the direct child was gone at the first signal.
    EXPECT_GE(elapsed, 200ms + ChildProcess::terminationGrace);
    std::ifstream in(pidFile);
    pid_t grandchild = 0;
    in >> grandchild;
    ASSERT_GT(grandchild, 0);
    // SIGKILL has been sent when the run returns; its delivery takes a moment.
    const auto giveUp = Clock::now() + 10s;
    // The orphan is reaped by whichever process adopts it, not by this one, and until then
    // kill(pid, 0) would still find it. So isAlive is asked, which takes a zombie as gone.
    while (isAlive(grandchild) && Clock::now() < giveUp) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(isAlive(grandchild));
}

TEST(ChildProcessTest, FeedsInputWhileReadingOutput) {
    // Larger than both pipe buffers: writing and reading must proceed at once.
    std::string input(3'000'000, 'x');
    for (std::size_t i = 0; i < input.size(); i += 97) {
        // A letter every 97 bytes makes lost or swapped blocks show: index 0 gets 'a', index 97
        // gets 't' (97 % 26 is 19).
        input[i] = static_cast<char>('a' + i % 26);
    }
    auto result = runScript("cat", 5s, input);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 0);
    EXPECT_TRUE(result->output == input);
}

TEST(ChildProcessTest, ChildClosingItsInputAtOnceDoesNotKillTheCaller) {
    const std::string input(4'000'000, 'y');
    // The input exceeds what the pipe can hold, so the writer is still busy, or has yet to begin,
    // when the read end closes. Input left unread is no error: status and output come back as
    // usual.
    auto result = runScript("exec 0<&-; sleep 0.1; echo done", 5s, input);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->output, "done\n");
    // The writer's failed write must not leave a SIGPIPE behind for this process.
    std::this_thread::sleep_for(50ms);
    // A SIGPIPE with its default action would already have ended the tests; one held back by a
    // signal mask shows up here as pending.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST(ChildProcessTest, TimesOutOnlyAfterTheChildHasExited) {
    TemporaryFolder folder;
    const auto pidFile = folder.path() / "pid";
    const auto start = Clock::now();
    auto result = runScript("echo $$ > '" + pidFile.string() + "'; exec sleep 10", 300ms);
    const auto elapsed = Clock::now() - start;
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(isTimedOut(result.error()));
    EXPECT_GE(elapsed, 300ms);
    // sleep ends at the first SIGTERM, so the run must return without waiting out the grace.
    EXPECT_LT(elapsed, 300ms + ChildProcess::terminationGrace);
    // The child has been reaped: its id no longer names a process of ours.
    EXPECT_FALSE(isRunning(pidFile));
}

TEST(ChildProcessTest, KillsAChildThatIgnoresTermination) {
    const auto start = Clock::now();
    // The sleeps started by the shell inherit the ignored SIGTERM, so only the SIGKILL after the
    // grace ends the loop.
    auto result = runScript("trap '' TERM; while :; do sleep 0.05; done", 200ms);
    const auto elapsed = Clock::now() - start;
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(isTimedOut(result.error()));
    EXPECT_GE(elapsed, 200ms + ChildProcess::terminationGrace);
    EXPECT_LT(elapsed, 200ms + ChildProcess::terminationGrace + 2s);
}

// A run is over when its output reaches the end, not when the child exits. The grandchild
// inherited the write end, so the output stays open until it is done too.
TEST(ChildProcessTest, WaitsForAGrandchildHoldingTheOutput) {
    // The child exits at once; its background grandchild writes later and then closes it.
    auto completed = runScript("(sleep 0.3; echo late) & echo early", 5s);
    ASSERT_TRUE(completed.has_value());
    EXPECT_EQ(completed->status, 0);
    EXPECT_EQ(completed->output, "early\nlate\n");

    // Here the holder outlives the deadline: the run fails, although the child exited with 0 and
    // had already written "early".
    auto timedOut = runScript("(sleep 10; echo never) & echo early", 300ms);
    ASSERT_FALSE(timedOut.has_value());
    EXPECT_TRUE(isTimedOut(timedOut.error()));
}

// A failed launch is told apart from a program that ran and failed: it is an error with the
// system's code, not a result with a status.
TEST(ChildProcessTest, MissingProgramFailsAtOnceWithTheLaunchError) {
    const auto start = Clock::now();
    auto result = ChildProcess::run("/nonexistent/program", {}, std::nullopt, 10s);
    ASSERT_FALSE(result.has_value());
    const auto* error = std::get_if<SystemError>(&result.error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, ENOENT);
    EXPECT_FALSE(error->description.empty());
    EXPECT_LT(Clock::now() - start, 1s);
}

TEST(ChildProcessTest, AlreadyCancelledStartsNothing) {
    TemporaryFolder folder;
    const auto marker = folder.path() / "started";
    std::stop_source source;
    source.request_stop();
    auto result =
        runScript("touch '" + marker.string() + "'", 5s, std::nullopt, source.get_token());
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(std::holds_alternative<ChildProcess::Cancelled>(result.error()));
    // Gives a child started by mistake the time to create the marker, so that its absence means
    // something.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ChildProcessTest, CancellingEndsTheRunAfterTheChildHasExited) {
    TemporaryFolder folder;
    const auto pidFile = folder.path() / "pid";
    std::stop_source source;
    // Declared after the source it refers to, so the thread is joined before the source is
    // destroyed, even when an assertion leaves the test early.
    std::jthread canceller([&source] {
        std::this_thread::sleep_for(200ms);
        source.request_stop();
    });
    const auto start = Clock::now();
    auto result = runScript("echo $$ > '" + pidFile.string() + "'; exec sleep 10", 10s,
                            std::nullopt, source.get_token());
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(std::holds_alternative<ChildProcess::Cancelled>(result.error()));
    // Well below both the 10 s timeout and the child's own 10 s sleep, so only the stop request
    // can have ended the run.
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_FALSE(isRunning(pidFile));
}

// Waits until `file` exists; whether it came within 10 seconds.
bool appears(const std::filesystem::path& file) {
    for (const auto until = Clock::now() + 10s; Clock::now() < until;) {
        if (std::filesystem::exists(file)) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    // One last look, for a file that came during the final sleep.
    return std::filesystem::exists(file);
}

TEST(ChildProcessTest, AStartedChildRunsBeforeItsInputComes) {
    TemporaryFolder folder;
    const auto marker = folder.path() / "started";
    auto child =
        ChildProcess::start(shell, {"-c", "touch '" + marker.string() + "'; cat"}, true, 10s);
    ASSERT_TRUE(child.has_value());
    ASSERT_TRUE(appears(marker));
    // The marker has shown that the child runs with its input still open. finish() takes the child
    // over, writes the input and closes it; without that end cat would never exit.
    auto result = ChildProcess::finish(std::move(*child), "the input, later");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->output, "the input, later");
}

TEST(ChildProcessTest, DroppingAStartedChildEndsIt) {
    TemporaryFolder folder;
    const auto pidFile = folder.path() / "pid";
    {
        // The id is written to another name and then renamed, because appears() only tests for
        // existence: a direct redirection creates the file empty first, and the id could be read
        // too early.
        auto child = ChildProcess::start(
            shell,
            {"-c", "echo $$ > '" + pidFile.string() + ".new'; mv '" + pidFile.string() + ".new' '" +
                       pidFile.string() + "'; exec sleep 30"},
            true, 60s);
        ASSERT_TRUE(child.has_value());
        ASSERT_TRUE(appears(pidFile));
        ASSERT_TRUE(isRunning(pidFile));
    }
    // Leaving the scope must end the child and reap it too, since isRunning() still counts a
    // zombie.
    EXPECT_FALSE(isRunning(pidFile));
}

TEST(ChildProcessTest, AChildWaitingForItsInputCanBeTimedFromTheInput) {
    // Its timeout has passed before the input comes: counted from the launch, the run fails.
    auto late = ChildProcess::start("/bin/cat", {}, true, 100ms);
    ASSERT_TRUE(late.has_value());
    std::this_thread::sleep_for(300ms);
    // cat would answer at once, so the failure can only come from the 100 ms that ran out during
    // the 300 ms sleep.
    const auto failed = ChildProcess::finish(std::move(*late), "input");
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(isTimedOut(failed.error()));

    auto restarted = ChildProcess::start("/bin/cat", {}, true, 100ms);
    ASSERT_TRUE(restarted.has_value());
    std::this_thread::sleep_for(300ms);
    // A timeout that has passed does not by itself end a child nobody is finishing, which is why
    // it can still be renewed.
    EXPECT_FALSE(restarted->hasExited()) << "still waiting for its input";
    // Must come before finish(), which holds the child to the deadline then in force.
    restarted->restartTimeout(10s);
    const auto result = ChildProcess::finish(std::move(*restarted), "input");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->output, "input");
}

TEST(ChildProcessTest, AStartedChildThatEndedShowsAsExitedAndIsStillReported) {
    auto child = ChildProcess::start(shell, {"-c", "exit 3"}, true, 10s);
    ASSERT_TRUE(child.has_value());
    const auto until = Clock::now() + 10s;
    // Polling must not use up the exit status: finish() still has to report 3 afterwards.
    while (!child->hasExited() && Clock::now() < until) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(child->hasExited());
    // Nobody is left to read the input, which must not turn the result into an error.
    const auto result = ChildProcess::finish(std::move(*child), "ignored");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 3);
}

}  // namespace
}  // namespace orvane
