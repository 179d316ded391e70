// TestDesktop.h: a private Xvfb and openbox desktop for one test program, and its client windows.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "WindowSystem/x11/XConnection.h"
#include "model/Geometry.h"

namespace orvane::testing {

// Starts tools/desktop.sh with the given options and stops it (and every client started through
// it) on destruction. While it runs, $DISPLAY names it, so code under test that opens the
// default display reaches this desktop and never the user's.
class TestDesktop {
public:
    // The desktop, or the script's complaint when it could not start.
    [[nodiscard]] static std::expected<TestDesktop, std::string> start(
        const std::vector<std::string>& options = {});

    TestDesktop(TestDesktop&& other) noexcept;
    TestDesktop& operator=(TestDesktop&&) = delete;
    TestDesktop(const TestDesktop&) = delete;
    ~TestDesktop();

    [[nodiscard]] const std::string& display() const { return m_display; }

    // Starts a program on the desktop (searched in $PATH); it is killed when the desktop stops.
    // Returns its process id, or -1 when it could not be started.
    pid_t spawn(const std::vector<std::string>& argv);
    // Ends one program started by spawn() and waits for it.
    void kill(pid_t pid);

    // Runs a command to completion (the shell's $PATH search, no shell parsing); its exit status,
    // or -1 when it could not be started.
    static int run(const std::vector<std::string>& argv);

private:
    TestDesktop(std::string display, std::string state)
        : m_display(std::move(display)), m_state(std::move(state)) {}

    std::string m_display;
    std::string m_state;
    std::vector<pid_t> m_children;
};

// Polls `condition` every 20 ms until it holds or `timeout` passes; whether it held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// A plain top-level window this test process owns, with no size hints, so the window manager
// gives it exactly the size asked for. Destroyed with the object.
class TestWindow {
public:
    struct Options {
        Rect frame{100, 100, 400, 300};
        std::string className = "OrvaneTest";
        // _NET_WM_PID; 0 leaves it unset.
        std::int32_t pid = 0;
        // An EWMH window type such as "_NET_WM_WINDOW_TYPE_DIALOG"; empty leaves it unset.
        std::string type;
        // _GTK_FRAME_EXTENTS left, right, top, bottom; all zero leaves it unset.
        std::uint32_t shadow[4] = {0, 0, 0, 0};
        // _NET_WM_WINDOW_OPACITY, from 0 to 0xffffffff; none leaves it unset.
        std::int64_t opacity = -1;
    };

    TestWindow(x11::XConnection& connection, const Options& options);
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow();

    [[nodiscard]] xcb_window_t id() const { return m_window; }
    // Asks the window manager to make this window active (_NET_ACTIVE_WINDOW, source pager).
    void activate();
    // Asks the window manager to iconify it (WM_CHANGE_STATE IconicState).
    void iconify();
    // Destroys it now.
    void destroy();

private:
    x11::XConnection& m_connection;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

// Asks the window manager to make any window active, as a pager does.
void activate(x11::XConnection& connection, xcb_window_t window);
// The window the window manager reports as active, or XCB_WINDOW_NONE.
xcb_window_t activeWindow(x11::XConnection& connection);
// The managed client windows that belong to `pid` (_NET_WM_PID), in _NET_CLIENT_LIST order.
std::vector<xcb_window_t> clientsOf(x11::XConnection& connection, pid_t pid);

}  // namespace orvane::testing

namespace orvane {
// Rectangles in test failure messages as "(x, y, width x height)".
void PrintTo(const Rect& rect, std::ostream* out);
}  // namespace orvane
