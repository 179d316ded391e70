// TestDesktop.cpp: starting and stopping the private desktop, and the test's own windows.
#include "WindowSystem/tests/TestDesktop.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <utility>

// Brings up a private X desktop through a shell script and gives tests processes and windows on
// it. start() reads the display name and a state token from the script's output, and the
// destructor passes that token back to stop what was started. Commands run through capture() are
// waited for, while spawn() returns at once and leaves its process to kill() or the destructor.
// Requests to the window manager go out as messages to the root window and are carried out later,
// so callers poll for the effect with waitUntil().
extern char** environ;

namespace orvane::testing {
namespace {

// The pointers borrow the strings of `argv`, so that vector must stay alive and unchanged until
// the spawn call returns. The closing null is how posix_spawnp finds the end of the arguments.
std::vector<char*> argvOf(const std::vector<std::string>& argv) {
    std::vector<char*> result;
    for (const auto& a : argv) {
        result.push_back(const_cast<char*>(a.c_str()));
    }
    result.push_back(nullptr);
    return result;
}

// Runs argv with its standard output in a pipe; the output and the exit status.
std::pair<std::string, int> capture(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {"", -1};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These run in the child in the order added: the write end becomes standard output first, then
    // both original descriptors are closed, leaving the child only the copy.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = -1;
    auto args = argvOf(argv);
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end has to go before reading, or read() would never report the end of
    // the output.
    close(fds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[512];
        ssize_t n = 0;
        // The pipe is drained before waitpid(), since a child that fills it blocks until someone
        // reads. The loop ends once every process holding the write end has closed it, including
        // any the command left in the background.
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fds[0]);
    if (spawned != 0) {
        return {"", -1};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal gives -1, the same status as a command that could not be started.
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

const std::string script = std::string(ORVANE_SOURCE_DIR) + "/tools/desktop.sh";

// The event goes to the root window while its `window` field names the window meant. The two
// substructure masks select the clients listening there for such requests, the window manager
// among them. No reply comes back, so the flush is what gets the message sent.
void sendToRoot(x11::XConnection& connection, xcb_window_t window, xcb_atom_t type,
                std::uint32_t first, std::uint32_t second = 0) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    xcb_send_event(connection.get(), 0, connection.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    connection.flush();
}

}  // namespace

std::expected<TestDesktop, std::string> TestDesktop::start(
    const std::vector<std::string>& options) {
    std::vector<std::string> argv{"bash", script, "start"};
    argv.insert(argv.end(), options.begin(), options.end());
    auto [output, status] = capture(argv);
    std::string display;
    std::string state;
    std::istringstream lines(output);
    // Picks out the two known lines and ignores other output; "DISPLAY=:99" gives ":99". If a key
    // is repeated, the last one wins.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("DISPLAY=")) {
            display = line.substr(8);
        } else if (line.starts_with("STATE=")) {
            state = line.substr(6);
        }
    }
    // A start that failed after printing its state may have left something running, so it is
    // stopped before the error is returned.
    if (status != 0 || display.empty() || state.empty()) {
        if (!state.empty()) {
            run({"bash", script, "stop", state});
        }
        return std::unexpected("desktop.sh start failed with status " + std::to_string(status));
    }
    // Set only once the start has succeeded. The variable is process-wide, and programs started
    // later inherit it through `environ`.
    setenv("DISPLAY", display.c_str(), 1);
    return TestDesktop(display, state);
}

// exchange() guarantees that the source's state is empty, which a plain string move does not. The
// destructor takes an empty state to mean there is nothing to stop, so the desktop survives the
// temporaries it is moved out of on its way from start().
TestDesktop::TestDesktop(TestDesktop&& other) noexcept
    : m_display(std::move(other.m_display)),
      m_state(std::exchange(other.m_state, {})),
      m_children(std::move(other.m_children)) {}

TestDesktop::~TestDesktop() {
    if (m_state.empty()) {
        return;
    }
    // Clients end before the display they are connected to. Each is waited for in turn, so one
    // that does not exit on SIGTERM holds up the rest.
    for (pid_t pid : m_children) {
        ::kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    run({"bash", script, "stop", m_state});
}

pid_t TestDesktop::spawn(const std::vector<std::string>& argv) {
    pid_t pid = -1;
    auto args = argvOf(argv);
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    // Recorded so that the process is later ended and reaped exactly once, by kill() or by the
    // destructor.
    m_children.push_back(pid);
    return pid;
}

void TestDesktop::kill(pid_t pid) {
    // Only processes still on the list are signalled, so an unknown id or a second call does
    // nothing. Taking the id off the list keeps the destructor from signalling it after it was
    // reaped, when the system may have given the number to another process.
    auto found = std::ranges::find(m_children, pid);
    if (found == m_children.end()) {
        return;
    }
    m_children.erase(found);
    ::kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

int TestDesktop::run(const std::vector<std::string>& argv) {
    return capture(argv).second;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Checked before the deadline, so the condition is tried at least once even with a zero
        // timeout, and once more after the last sleep.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The properties are set before the window is mapped, so the window manager can already read them
// when it takes the window on. The constructor does not wait for that to happen. The connection is
// kept by reference and must outlive the window.
TestWindow::TestWindow(x11::XConnection& connection, const Options& options)
    : m_connection(connection), m_window(xcb_generate_id(connection.get())) {
    xcb_connection_t* c = connection.get();
    const std::uint32_t values[] = {connection.screen().white_pixel};
    xcb_create_window(
        c, XCB_COPY_FROM_PARENT, m_window, connection.root(),
        static_cast<std::int16_t>(options.frame.x), static_cast<std::int16_t>(options.frame.y),
        static_cast<std::uint16_t>(options.frame.width),
        static_cast<std::uint16_t>(options.frame.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        connection.screen().root_visual, XCB_CW_BACK_PIXEL, values);
    // WM_CLASS holds two strings, instance then class, each ended by a NUL. The NULs are added as
    // one-character strings because appending the literal "\0" would add nothing. The default
    // class name gives 10 + 1 + 10 + 1 = 22 bytes.
    const std::string wmClass =
        "orvanetest" + std::string(1, '\0') + options.className + std::string(1, '\0');
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(options.className.size()),
                        options.className.data());
    if (options.pid != 0) {
        const auto pid = static_cast<std::uint32_t>(options.pid);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, connection.atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    if (!options.type.empty()) {
        const xcb_atom_t type = connection.atom(options.type);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window,
                            connection.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    }
    if (std::ranges::any_of(options.shadow, [](std::uint32_t v) { return v != 0; })) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window,
                            connection.atom("_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                            options.shadow);
    }
    // Zero is a real opacity, so only negative values mean unset; the 64-bit option leaves the
    // full 32-bit range usable.
    if (options.opacity >= 0) {
        const auto opacity = static_cast<std::uint32_t>(options.opacity);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window,
                            connection.atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL, 32, 1,
                            &opacity);
    }
    xcb_map_window(c, m_window);
    connection.flush();
}

TestWindow::~TestWindow() {
    destroy();
}

void TestWindow::activate() {
    // Qualified because the plain name would find this member function instead of the free one.
    testing::activate(m_connection, m_window);
}

void activate(x11::XConnection& connection, xcb_window_t window) {
    sendToRoot(connection, window, connection.atom("_NET_ACTIVE_WINDOW"), 2, XCB_CURRENT_TIME);
}

void TestWindow::iconify() {
    sendToRoot(m_connection, m_window, m_connection.atom("WM_CHANGE_STATE"), 3);
}

void TestWindow::destroy() {
    // Clearing the id makes a second call harmless, so a test may destroy the window early and the
    // destructor still runs.
    if (m_window != XCB_WINDOW_NONE) {
        xcb_destroy_window(m_connection.get(), m_window);
        m_connection.flush();
        m_window = XCB_WINDOW_NONE;
    }
}

xcb_window_t activeWindow(x11::XConnection& connection) {
    auto active = connection.windows(connection.root(), connection.atom("_NET_ACTIVE_WINDOW"));
    return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active.front();
}

std::vector<xcb_window_t> clientsOf(x11::XConnection& connection, pid_t pid) {
    std::vector<xcb_window_t> result;
    for (xcb_window_t w :
         connection.windows(connection.root(), connection.atom("_NET_CLIENT_LIST"))) {
        // Windows without a process id are skipped, so a TestWindow is found here only if its
        // `pid` option was set.
        auto pids = connection.cardinals(w, connection.atom("_NET_WM_PID"));
        if (!pids.empty() && static_cast<pid_t>(pids.front()) == pid) {
            result.push_back(w);
        }
    }
    return result;
}

}  // namespace orvane::testing

namespace orvane {
// Lives in Rect's own namespace because GoogleTest finds PrintTo by argument-dependent lookup.
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}
}  // namespace orvane
