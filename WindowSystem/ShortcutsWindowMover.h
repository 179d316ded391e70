// ShortcutsWindowMover.h: the window mover that runs the mover shortcut through the shortcuts tool.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "WindowSystem/ChildProcess.h"
#include "model/WindowMover.h"

namespace orvane {

// Moves windows by running the mover shortcut "Orvane v1" with the shortcuts tool:
//
//   <tool> list --show-identifiers                        one "Name (IDENTIFIER)" line each
//   <tool> run <identifier> --input-path - --output-path - request JSON in, response JSON out
//   <tool> open <shortcut file>                           adds a shortcut file to the tool
//
// The request is {"version":1,"moves":[{"window":{"app","x","y","width","height"},
// "frame":{"x","y","width","height"}}]}, frames in global top-left points; the response is
// {"version":1,"found":[one integer per move, 0 = not found, 2 = made floating (FoundWindow)]}.
// The identifier found by the last listing is cached; a run that fails with a cached identifier
// that is no longer listed is retried once under the new one.
//
// Every operation runs on the mover's one worker thread, one at a time in the order called, and
// completes there (see WindowMover). Each command gets the full `timeout`, counted from its
// launch, or for a run command started ahead from the move that writes it its request; a move
// runs at most three (run, list, run again). Completions must not throw.
//
// prepare() starts the run command ahead of its move, so that the stand-in starts while the
// caller plans: the move then writes its request to the child that is already running. A mover
// that keeps a spare (SpareRun::kept) goes further and keeps one run command waiting ahead of
// the next move at all times, so that a move costs only writing the request and the stand-in's
// moves (it has started, loaded and connected to the desktop meanwhile; see the shortcuts
// tool): one is started as soon as a status finds the mover shortcut, and again after each
// move. It is dismissed (an empty request, which it refuses, and waited for) when a status
// finds the shortcut gone or under another identifier, when the mover goes, and replaced when
// it has died. When the mover's process ends without that, the spare sees its standard input
// close and exits without moving anything. The stand-in looks its shortcut up again once the
// request has come, so a spare never runs a shortcut the user has since removed or changed.
class ShortcutsWindowMover final : public WindowMover {
public:
    // Whether the mover keeps a run command waiting for the next move (see above).
    enum class SpareRun { none, kept };

    // The mover shortcut's name: "Orvane v" followed by its version, 1.
    static const std::string& shortcutName();

    // The shortcuts tool this build was configured with (the build setting
    // ORVANE_SHORTCUTS_TOOL): the stand-in program, with the mover shortcut's file
    // "Orvane v1.shortcut" beside it.
    [[nodiscard]] static std::filesystem::path defaultTool();

    // A mover that runs `tool` with `timeout` for every command and has no identifier cached.
    // The shortcut file that install() opens is "Orvane v1.shortcut" in the tool's folder.
    explicit ShortcutsWindowMover(std::chrono::nanoseconds timeout,
                                  std::filesystem::path tool = defaultTool(),
                                  SpareRun spare = SpareRun::none);

    // Stops the command that is running (it is terminated and waited for) and completes every
    // operation still queued with a cancellation: move and install fail with the ECANCELED
    // system error, status reports `unavailable`. Returns once the worker thread has ended.
    ~ShortcutsWindowMover() override;

    ShortcutsWindowMover(const ShortcutsWindowMover&) = delete;
    ShortcutsWindowMover& operator=(const ShortcutsWindowMover&) = delete;

    // `ready` when the mover shortcut is listed, `notInstalled` when it is not, `unavailable`
    // when the list cannot be had (time-out, nonzero status, launch failure, cancellation).
    // Refreshes the cached identifier.
    void status(StatusCompletion done) override;

    // Opens the shortcut file with the tool, which adds it to its shortcuts; succeeds once the
    // tool has taken the file. Fails with the ENOENT system error when the file is missing,
    // `MoverError::failed` when the tool exits nonzero, or the error of running it. Leaves the
    // cached identifier alone.
    void install(Completion done) override;

    // Succeeds at once for no moves. Otherwise fails with `notInstalled`, `failed(status)`,
    // `unexpectedResponse` (not JSON, version other than 1, wrong number of "found" values),
    // `windowNotFound` (the numbers of the windows reported 0), `timedOut`, or a system error
    // (launch or read error, a request that cannot be encoded as JSON, cancellation).
    // Its answer names the windows the response reported as made floating.
    void move(std::vector<WindowMove> moves, MoveCompletion done) override;

    // Starts the run command under the cached identifier now, its request to come; the next
    // move run under that identifier takes it instead of starting one. Does nothing with no
    // identifier cached or one started already, and leaves a failed start to the move. One
    // that no move has taken after `preparedLifetime` is given an empty request, which it
    // refuses, and waited for; a mover that keeps a spare keeps it instead.
    void prepare() override;

    // How long a run command started by prepare() waits for its move, without a spare kept.
    static constexpr std::chrono::seconds preparedLifetime{2};

private:
    struct Shortcut {
        std::string name;
        std::string identifier;
    };
    using Job = std::function<void(std::stop_token)>;
    // A run command started ahead of its move; dismissed at `dismissal`, kept until taken or
    // dismissed without one.
    struct Prepared {
        std::string identifier;
        ChildProcess::Started child;
        std::optional<std::chrono::steady_clock::time_point> dismissal;
    };

    void enqueue(Job job);
    void work(std::stop_token stop);

    std::expected<std::vector<Shortcut>, ChildProcess::Error> shortcuts(std::stop_token stop);
    std::optional<std::string> lookUp(const std::vector<Shortcut>& list);
    std::expected<ChildProcess::Result, ChildProcess::Error> run(const std::string& identifier,
                                                                 const std::string& input,
                                                                 std::stop_token stop);
    std::expected<MoverAnswer, ChildProcess::Error> moveNow(const std::vector<WindowMove>& moves,
                                                            std::stop_token stop);
    std::expected<void, ChildProcess::Error> installNow(std::stop_token stop);
    // Starts a run command ahead under the cached identifier unless one is waiting; whether it
    // started one.
    bool prepareNow(std::stop_token stop);
    // With a spare kept: drops the one waiting when it is of another identifier or has died,
    // and starts one where none is waiting.
    void keepSpare(std::stop_token stop);
    void dismissPrepared(std::stop_token stop);

    const std::chrono::nanoseconds m_timeout;
    const std::filesystem::path m_tool;
    const SpareRun m_spare;
    // Touched only on the worker thread.
    std::optional<std::string> m_identifier;
    std::optional<Prepared> m_prepared;

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Job> m_queue;
    // Last, so that it is stopped and joined before the queue it reads goes away.
    std::jthread m_worker;
};

}  // namespace orvane
