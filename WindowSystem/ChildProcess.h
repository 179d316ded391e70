// ChildProcess.h: the only way the program starts another process, under a deadline.
#pragma once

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
// with posix_spawn, never through a shell, with the caller's environment.
//
// - `input`: bytes written to the child's standard input by a detached thread, which closes the
//   pipe afterwards; with none, standard input is the null device. A child that closes its
//   standard input early costs nothing: the writer stops with EPIPE instead of a SIGPIPE.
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

}  // namespace orvane::ChildProcess
