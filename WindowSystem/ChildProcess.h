// ChildProcess.h: the only way the program starts another process, under a deadline.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "WindowSystem/FileDescriptor.h"
#include "model/MoverError.h"
#include "model/SystemError.h"

namespace orvane::ChildProcess {

// A completed run.
struct Result {
    // The exit code when the child exited, the number of the signal that ended it otherwise
    // (so a child killed by SIGKILL reports 9); 0 conventionally means success.
    std::int32_t status = 0;
    // Every byte the child wrote to its standard output, in order (not necessarily text).
    std::string output;

    friend bool operator==(const Result&, const Result&) = default;
};

// The run was cancelled through its stop token.
struct Cancelled {
    friend bool operator==(const Cancelled&, const Cancelled&) = default;
};

// Why a run did not complete: `MoverError::timedOut()` when the deadline passed first; a
// `SystemError` when the child could not be started or its output could not be read; `Cancelled`
// when the caller asked it to stop.
using Error = std::variant<MoverError, SystemError, Cancelled>;

// How long a child that was asked to terminate (SIGTERM) may take before it is killed (SIGKILL).
inline constexpr std::chrono::milliseconds terminationGrace{1000};

// The most a child may write to its standard output. The programs run here answer in a few
// hundred bytes; a child that writes more is ended, so that its output cannot exhaust memory.
inline constexpr std::size_t outputLimit = 4 * 1024 * 1024;

// Runs `executable` with `arguments` (not including the program name) to completion, on the
// calling thread, and returns its status and standard output. The program is started directly
// with posix_spawn, never through a shell, with the caller's environment. The same as start()
// followed by finish().
//
// - `input`: bytes written to the child's standard input, which is closed afterwards; with none,
//   standard input is the null device. What the pipe cannot take at once is written by a
//   detached thread. A child that closes its standard input early costs nothing: the writer
//   stops with EPIPE instead of a SIGPIPE.
// - Standard error goes to the null device. Standard output is read as it arrives, in chunks of
//   at most 64 KiB, so the child never blocks on a full pipe. Output beyond `outputLimit` ends
//   the run: the child's process group is terminated as on a time-out, and the run fails with a
//   `SystemError` (EMSGSIZE) that says so.
// - `timeout` counts on the steady clock from the launch. Completion needs both the child's
//   exit and the end of its standard output (a grandchild holding the output open keeps the run
//   going). When the deadline passes first, or `stop` is requested, the child's process group
//   is sent SIGTERM; whatever of the group is still running after `terminationGrace` is sent
//   SIGKILL. The run returns only once the child has exited, with `MoverError::timedOut()` or
//   `Cancelled`.
// - A nonzero exit status is not an error here: judging it is the caller's business.
//
// Returns `Cancelled` without starting anything when `stop` is already requested; the launch
// error (for instance ENOENT for a missing program) without waiting for the deadline; the read
// error that ended reading the output, once the child has exited.
[[nodiscard]] std::expected<Result, Error> run(const std::filesystem::path& executable,
                                               const std::vector<std::string>& arguments,
                                               std::optional<std::string> input,
                                               std::chrono::nanoseconds timeout,
                                               std::stop_token stop = {});

// A child that start() launched and finish() has yet to complete: it runs meanwhile, and when
// it takes input it waits for it. Movable, not copyable. One dropped unfinished is ended as on a
// time-out (its process group is sent SIGTERM, then SIGKILL after `terminationGrace`) and
// waited for.
class Started {
public:
    Started(Started&& other) noexcept;
    Started& operator=(Started&& other) noexcept;
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    ~Started();

    // When its `timeout` ends, counted from the launch or from the last restartTimeout().
    [[nodiscard]] std::chrono::steady_clock::time_point deadline() const { return m_deadline; }

    // Counts `timeout` from now instead: for a child started long before its input is known
    // (one kept waiting for a request), whose run is to be timed from the input.
    void restartTimeout(std::chrono::nanoseconds timeout);

    // Whether the child has exited already (killed, or ended of its own accord). It is not
    // reaped: finish() still reports how it ended, and dropping it costs nothing more.
    [[nodiscard]] bool hasExited() const;

private:
    friend std::expected<Started, Error> start(const std::filesystem::path&,
                                               const std::vector<std::string>&, bool,
                                               std::chrono::nanoseconds, std::stop_token);
    friend std::expected<Result, Error> finish(Started, std::string, std::stop_token);

    Started() = default;
    void end();

    // 0 once the child has been reaped (or the object moved from).
    pid_t m_pid = 0;
    FileDescriptor m_pidfd;
    FileDescriptor m_output;
    // The write end of its standard input; none when it takes none.
    FileDescriptor m_input;
    std::chrono::steady_clock::time_point m_deadline;
};

// The first half of run(): launches the child, as run() does, and returns as soon as it runs,
// so that the caller can work out the input meanwhile. With `takesInput` its standard input is
// a pipe that finish() fills, and the child waits for it; otherwise the null device. The
// deadline counts from now. Fails as run() fails before its child runs.
[[nodiscard]] std::expected<Started, Error> start(const std::filesystem::path& executable,
                                                  const std::vector<std::string>& arguments,
                                                  bool takesInput, std::chrono::nanoseconds timeout,
                                                  std::stop_token stop = {});

// The second half of run(): writes `input` to a child that takes input (and closes its standard
// input, so an empty `input` is an empty file), then reads its output and waits for it under
// the deadline start() set, as run() does.
[[nodiscard]] std::expected<Result, Error> finish(Started child, std::string input,
                                                  std::stop_token stop = {});

}  // namespace orvane::ChildProcess
