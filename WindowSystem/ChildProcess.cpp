// ChildProcess.cpp: posix_spawn, pipes, a pidfd and ppoll racing a monotonic deadline.
#include "WindowSystem/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>
// glibc 2.36 declares the pidfd functions without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "WindowSystem/FileDescriptor.h"

extern char** environ;

namespace orvane::ChildProcess {
namespace {

constexpr std::size_t chunkSize = 65536;

struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

std::expected<Pipe, SystemError> makePipe() {
    int fds[2];
    // Close-on-exec, so that no other child started meanwhile inherits our ends; the spawn's
    // dup2 clears the flag on the child's own copies.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return std::unexpected(SystemError::fromErrno(errno));
    }
    return Pipe{FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

// The termination status as the process-launching APIs report it: the exit code, or the number
// of the signal that ended the child.
std::int32_t statusOf(const siginfo_t& info) {
    return info.si_status;
}

// One write() to a pipe, which cannot raise SIGPIPE. Linux has no per-descriptor "no SIGPIPE"
// flag for pipes, so the signal is blocked in the calling thread's mask meanwhile: a write to a
// pipe whose reader has gone then fails with EPIPE, and the SIGPIPE it raised (directed at this
// thread) is taken off the pending set with sigtimedwait instead of killing the process.
ssize_t writeToPipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t n = 0;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    const int error = errno;
    if (n < 0 && error == EPIPE) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return n;
}

// Writes `input` to `fd` and closes it. Errors end the writing and are otherwise ignored: the
// child closing its input early is its own business.
void writeInput(FileDescriptor fd, std::string input) {
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = writeToPipe(fd.get(), input.data() + written, input.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
}

// Owns the spawn's file actions and attributes.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Sends `signal` to the child and to its process group, so that a grandchild still holding the
// output open is asked too. The child is not reaped before its last signal, so its process id
// (and with it the group's) cannot have been reused.
void signalChild(int pidfd, pid_t pid, int signal) {
    ::pidfd_send_signal(pidfd, signal, nullptr, 0);
    ::kill(-pid, signal);
}

// The time left until `deadline` as a timespec for ppoll, whole nanoseconds, never negative.
timespec timeUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::max(deadline - std::chrono::steady_clock::now(),
                               std::chrono::steady_clock::duration::zero());
    const auto nanoseconds = std::chrono::ceil<std::chrono::nanoseconds>(left);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(nanoseconds);
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>((nanoseconds - seconds).count())};
}

// Waits until the child has exited or `deadline` has passed; true when it exited. A time-out of
// ppoll is checked against the clock before it counts, so the wait never ends early.
bool waitForExit(int pidfd, std::chrono::steady_clock::time_point deadline) {
    pollfd entry{pidfd, POLLIN, 0};
    for (;;) {
        if (std::chrono::steady_clock::now() >= deadline) {
            entry.revents = 0;
            return ::poll(&entry, 1, 0) > 0;
        }
        const timespec wait = timeUntil(deadline);
        const int r = ::ppoll(&entry, 1, &wait, nullptr);
        if (r > 0) {
            return true;
        }
        if (r < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Whether a process other than a zombie is left in the process group `group`. The child (the
// group's leader) is not reaped while this is asked, so the group's id cannot have been reused.
bool groupHasLiveMembers(pid_t group) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // "pid (command) state ppid pgrp ...": the command may hold spaces and parentheses.
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(close + 1));
        char state = 0;
        long parent = 0;
        long processGroup = 0;
        if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z' &&
            state != 'X') {
            return true;
        }
    }
    return false;
}

// Reaps the child, blocking until it has exited.
std::int32_t reap(pid_t pid) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED) != 0 && errno == EINTR) {
    }
    return statusOf(info);
}

// Asks the child's process group to terminate and waits for it: the child, and whatever else
// of its group is still running, get `terminationGrace` to exit; then everything left of the
// group is killed, so that a grandchild that ignores SIGTERM does not outlive the run.
void terminate(int pidfd, pid_t pid) {
    signalChild(pidfd, pid, SIGTERM);
    const auto graceEnds = std::chrono::steady_clock::now() + terminationGrace;
    bool exited = waitForExit(pidfd, graceEnds);
    while (exited && groupHasLiveMembers(pid) && std::chrono::steady_clock::now() < graceEnds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!exited || groupHasLiveMembers(pid)) {
        signalChild(pidfd, pid, SIGKILL);
    }
    reap(pid);
}

// The failure of a run whose child wrote more than `outputLimit` bytes.
SystemError outputTooLong() {
    SystemError error = SystemError::fromErrno(EMSGSIZE);
    error.description += ": the program wrote more than " +
                         std::to_string(outputLimit / (1024 * 1024)) +
                         " MiB to its standard output";
    return error;
}

std::chrono::steady_clock::time_point deadlineAfter(std::chrono::nanoseconds timeout) {
    // Far enough for any caller, near enough that the addition cannot overflow.
    constexpr auto longest = std::chrono::hours(24 * 365 * 100);
    return std::chrono::steady_clock::now() + std::min<std::chrono::nanoseconds>(timeout, longest);
}

}  // namespace

Started::Started(Started&& other) noexcept
    : m_pid(std::exchange(other.m_pid, 0)),
      m_pidfd(std::move(other.m_pidfd)),
      m_output(std::move(other.m_output)),
      m_input(std::move(other.m_input)),
      m_deadline(other.m_deadline) {}

Started& Started::operator=(Started&& other) noexcept {
    if (this != &other) {
        end();
        m_pid = std::exchange(other.m_pid, 0);
        m_pidfd = std::move(other.m_pidfd);
        m_output = std::move(other.m_output);
        m_input = std::move(other.m_input);
        m_deadline = other.m_deadline;
    }
    return *this;
}

Started::~Started() {
    end();
}

void Started::restartTimeout(std::chrono::nanoseconds timeout) {
    m_deadline = deadlineAfter(timeout);
}

bool Started::hasExited() const {
    if (m_pid == 0) {
        return true;
    }
    // The pidfd becomes readable once the process has exited.
    pollfd entry{m_pidfd.get(), POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

void Started::end() {
    if (m_pid != 0) {
        terminate(m_pidfd.get(), std::exchange(m_pid, 0));
    }
}

std::expected<Started, Error> start(const std::filesystem::path& executable,
                                    const std::vector<std::string>& arguments, bool takesInput,
                                    std::chrono::nanoseconds timeout, std::stop_token stop) {
    if (stop.stop_requested()) {
        return std::unexpected(Cancelled{});
    }

    auto output = makePipe();
    if (!output) {
        return std::unexpected(output.error());
    }
    std::optional<Pipe> inputPipe;
    if (takesInput) {
        auto made = makePipe();
        if (!made) {
            return std::unexpected(made.error());
        }
        inputPipe = std::move(*made);
    }

    SpawnSetup setup;
    if (inputPipe) {
        posix_spawn_file_actions_adddup2(&setup.actions, inputPipe->read.get(), STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&setup.actions, output->write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Its own process group, so that termination reaches what it started; a clean signal mask
    // and default SIGPIPE and SIGTERM whatever the calling thread had.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setflags(
        &setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);

    const std::string program = executable.string();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (const int failed = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                         argv.data(), environ)) {
        return std::unexpected(SystemError::fromErrno(failed));
    }
    Started child;
    child.m_deadline = deadlineAfter(timeout);
    FileDescriptor pidfd(::pidfd_open(pid, 0));
    if (!pidfd.isOpen()) {
        const int error = errno;
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        reap(pid);
        return std::unexpected(SystemError::fromErrno(error));
    }
    child.m_pid = pid;
    child.m_pidfd = std::move(pidfd);
    child.m_output = std::move(output->read);
    if (inputPipe) {
        child.m_input = std::move(inputPipe->write);
    }
    return child;
}

std::expected<Result, Error> finish(Started child, std::string input, std::stop_token stop) {
    const int pidfd = child.m_pidfd.get();
    const pid_t pid = child.m_pid;
    // Every way out below waits for the child itself.
    const auto ended = [&child] { child.m_pid = 0; };

    if (child.m_input.isOpen()) {
        // A request of a few hundred bytes fits the pipe at once; only more needs the writer.
        const int flags = ::fcntl(child.m_input.get(), F_GETFL);
        ::fcntl(child.m_input.get(), F_SETFL, flags | O_NONBLOCK);
        const ssize_t n =
            input.empty() ? 0 : writeToPipe(child.m_input.get(), input.data(), input.size());
        const std::size_t written = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (written == input.size() || (n < 0 && errno == EPIPE)) {
            child.m_input.reset();
        } else {
            ::fcntl(child.m_input.get(), F_SETFL, flags);
            try {
                std::thread(writeInput, std::move(child.m_input), input.substr(written)).detach();
            } catch (const std::system_error& e) {
                terminate(pidfd, pid);
                ended();
                return std::unexpected(SystemError{e.code().value(), e.what()});
            }
        }
    }

    FileDescriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.isOpen()) {
        const int error = errno;
        terminate(pidfd, pid);
        ended();
        return std::unexpected(SystemError::fromErrno(error));
    }
    std::stop_callback wakeOnStop(stop, [fd = wake.get()] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(fd, &one, sizeof one);
    });

    const auto deadline = child.m_deadline;
    FileDescriptor reader = std::move(child.m_output);
    std::string collected;
    std::optional<int> readError;
    std::optional<std::int32_t> status;
    std::string chunk(chunkSize, '\0');
    while (reader.isOpen() || !status) {
        if (stop.stop_requested()) {
            terminate(pidfd, pid);
            ended();
            return std::unexpected(Cancelled{});
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds::zero()) {
            terminate(pidfd, pid);
            ended();
            return std::unexpected(MoverError::timedOut());
        }

        pollfd entries[3];
        nfds_t count = 0;
        entries[count++] = {wake.get(), POLLIN, 0};
        const nfds_t exitEntry = status ? 0 : count;
        if (!status) {
            entries[count++] = {pidfd, POLLIN, 0};
        }
        const nfds_t outputEntry = reader.isOpen() ? count : 0;
        if (reader.isOpen()) {
            entries[count++] = {reader.get(), POLLIN, 0};
        }
        const timespec wait = timeUntil(deadline);
        const int ready = ::ppoll(entries, count, &wait, nullptr);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            terminate(pidfd, pid);
            ended();
            return std::unexpected(SystemError::fromErrno(error));
        }

        if (exitEntry && entries[exitEntry].revents) {
            // Read the status but leave the child a zombie: its id stays ours until the end.
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | WNOHANG) == 0 &&
                info.si_pid == pid) {
                status = statusOf(info);
            }
        }
        if (outputEntry && entries[outputEntry].revents) {
            const ssize_t n = ::read(reader.get(), chunk.data(), chunk.size());
            if (n > 0) {
                if (collected.size() + static_cast<std::size_t>(n) > outputLimit) {
                    terminate(pidfd, pid);
                    ended();
                    return std::unexpected(outputTooLong());
                }
                collected.append(chunk.data(), static_cast<std::size_t>(n));
            } else if (n == 0) {
                reader.reset();
            } else if (errno != EINTR && errno != EAGAIN) {
                readError = errno;
                reader.reset();
            }
        }
    }

    reap(pid);
    ended();
    if (readError) {
        return std::unexpected(SystemError::fromErrno(*readError));
    }
    return Result{*status, std::move(collected)};
}

std::expected<Result, Error> run(const std::filesystem::path& executable,
                                 const std::vector<std::string>& arguments,
                                 std::optional<std::string> input, std::chrono::nanoseconds timeout,
                                 std::stop_token stop) {
    auto child = start(executable, arguments, input.has_value(), timeout, stop);
    if (!child) {
        return std::unexpected(std::move(child.error()));
    }
    return finish(std::move(*child), std::move(input).value_or(std::string{}), stop);
}

}  // namespace orvane::ChildProcess
