// X11ShortcutsWindowMoverTest.cpp: real windows moved through the mover, the shortcuts stand-in
// and openbox, checked afterwards with xwininfo and xprop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "WindowSystem/ChildProcess.h"
#include "WindowSystem/ShortcutsWindowMover.h"
#include "WindowSystem/tests/MoverCalls.h"
#include "WindowSystem/tests/TemporaryFolder.h"
#include "WindowSystem/tests/TestDesktop.h"
#include "WindowSystem/x11/ApplicationName.h"
#include "WindowSystem/x11/WindowFrame.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using orvane::testing::TestDesktop;
using orvane::testing::TestWindow;
using orvane::testing::waitUntil;
using testing::installNow;
using testing::InstallResult;
using testing::moveNow;
using testing::moverError;
using testing::MoveResult;
using testing::statusNow;

// What an X tool prints about a window; empty when it could not run.
std::string toolOutput(const std::string& tool, const std::vector<std::string>& arguments) {
    const auto program = tool.starts_with('/') ? tool : "/usr/bin/" + tool;
    auto result = ChildProcess::run(program, arguments, std::nullopt, 10s);
    return result && result->status == 0 ? result->output : std::string();
}

std::string hex(xcb_window_t window) {
    std::ostringstream text;
    text << "0x" << std::hex << window;
    return text.str();
}

// The number after `label` in `text`, or -1.
long numberAfter(const std::string& text, const std::string& label) {
    const auto at = text.find(label);
    return at == std::string::npos ? -1
                                   : std::strtol(text.c_str() + at + label.size(), nullptr, 10);
}

// The client area as xwininfo reports it, in root coordinates.
Rect clientByXwininfo(xcb_window_t window) {
    const auto info = toolOutput("xwininfo", {"-id", hex(window)});
    return {static_cast<double>(numberAfter(info, "Absolute upper-left X:")),
            static_cast<double>(numberAfter(info, "Absolute upper-left Y:")),
            static_cast<double>(numberAfter(info, "Width:")),
            static_cast<double>(numberAfter(info, "Height:"))};
}

// The decorations as xprop reports them: left, right, top, bottom.
std::vector<double> extentsByXprop(xcb_window_t window) {
    const auto line = toolOutput("xprop", {"-id", hex(window), "_NET_FRAME_EXTENTS"});
    std::vector<double> values;
    std::istringstream in(line.substr(line.find('=') + 1));
    for (std::string item; std::getline(in, item, ',');) {
        values.push_back(std::strtod(item.c_str(), nullptr));
    }
    return values;
}

// The frame by the two tools: the client grown by the decorations.
Rect frameByTools(xcb_window_t window) {
    const Rect client = clientByXwininfo(window);
    const auto e = extentsByXprop(window);
    if (e.size() != 4) {
        return Rect::null();
    }
    return {client.x - e[0], client.y - e[2], client.width + e[0] + e[1],
            client.height + e[2] + e[3]};
}

// The shortcuts stand-ins this process has started and not yet waited for, zombies left out.
std::vector<pid_t> standIns() {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        const auto open = line.find(" (");
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        if (line.substr(open + 2, close - open - 2) == "shortcuts" && fields >> state >> parent &&
            parent == ::getpid() && state != 'Z') {
            found.push_back(static_cast<pid_t>(std::stol(line)));
        }
    }
    return found;
}

// A request moving `window`, as the mover writes it.
std::string requestJson(const std::string& app, const Rect& window, const Rect& frame) {
    const auto rect = [](const Rect& r) {
        std::ostringstream text;
        text << R"("x":)" << r.x << R"(,"y":)" << r.y << R"(,"width":)" << r.width
             << R"(,"height":)" << r.height;
        return text.str();
    };
    return R"({"version":1,"moves":[{"window":{"app":")" + app + R"(",)" + rect(window) +
           R"(},"frame":{)" + rect(frame) + "}}]}";
}

class X11ShortcutsWindowMoverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_data = std::make_unique<TemporaryFolder>();
        setenv("XDG_DATA_HOME", s_data->path().c_str(), 1);
        auto desktop = TestDesktop::start();
        ASSERT_TRUE(desktop.has_value()) << desktop.error();
        s_desktop = std::make_unique<TestDesktop>(std::move(*desktop));
    }
    static void TearDownTestSuite() {
        s_desktop.reset();
        s_data.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(s_desktop);
        auto opened = x11::XConnection::open(s_desktop->display());
        ASSERT_TRUE(opened.has_value()) << opened.error().description;
        m_connection.emplace(std::move(*opened));
    }

    void ensureInstalled() {
        if (statusNow(m_mover) != MoverStatus::ready) {
            ASSERT_EQ(installNow(m_mover), InstallResult());
            ASSERT_EQ(statusNow(m_mover), MoverStatus::ready);
        }
    }

    // The managed, decorated client of application `app`, once the window manager has it.
    xcb_window_t clientOf(const std::string& app) {
        xcb_window_t found = XCB_WINDOW_NONE;
        waitUntil([&] {
            for (auto w : m_connection->windows(m_connection->root(),
                                                m_connection->atom("_NET_CLIENT_LIST"))) {
                if (x11::applicationName(*m_connection, w) == app &&
                    !m_connection->cardinals(w, m_connection->atom("_NET_FRAME_EXTENTS")).empty()) {
                    found = w;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // The window as the reader would report it.
    WindowSnapshot snapshot(xcb_window_t window, const std::string& app) {
        const auto frame = x11::readFrame(*m_connection, window);
        return {window, 0, app, frame.value_or(Rect::null())};
    }

    static inline std::unique_ptr<TemporaryFolder> s_data;
    static inline std::unique_ptr<TestDesktop> s_desktop;
    std::optional<x11::XConnection> m_connection;
    ShortcutsWindowMover m_mover{10s};
};

TEST_F(X11ShortcutsWindowMoverTest, InstallMakesTheMoverReady) {
    // A data folder of its own, whatever the other tests installed.
    TemporaryFolder data;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    EXPECT_EQ(statusNow(m_mover), MoverStatus::notInstalled);
    EXPECT_EQ(installNow(m_mover), InstallResult());
    EXPECT_EQ(statusNow(m_mover), MoverStatus::ready);
    // Installing again replaces the shortcut under a new identifier; the mover still finds it.
    EXPECT_EQ(installNow(m_mover), InstallResult());
    EXPECT_EQ(statusNow(m_mover), MoverStatus::ready);
    const auto listed = toolOutput(ShortcutsWindowMover::defaultTool().string(), {"list"});
    EXPECT_EQ(listed, "Orvane v1\n");
    setenv("XDG_DATA_HOME", s_data->path().c_str(), 1);
}

TEST_F(X11ShortcutsWindowMoverTest, MovesAnXclockExactlyToItsTarget) {
    ensureInstalled();
    const pid_t clock = s_desktop->spawn({"xclock", "-geometry", "200x150+40+50"});
    const xcb_window_t window = clientOf("XClock");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    const auto before = snapshot(window, "XClock");
    EXPECT_EQ(frameByTools(window), before.frame);

    const Rect target{310, 205, 420, 333};
    ASSERT_EQ(moveNow(m_mover, {{before, target}}), MoveResult());
    // In place when the move returns: read back at once, with no waiting here.
    EXPECT_EQ(x11::readFrame(*m_connection, window), target);
    EXPECT_EQ(frameByTools(window), target);

    // Moving it back from where it now is.
    ASSERT_EQ(moveNow(m_mover, {{snapshot(window, "XClock"), before.frame}}), MoveResult());
    EXPECT_EQ(frameByTools(window), before.frame);
    s_desktop->kill(clock);
}

TEST_F(X11ShortcutsWindowMoverTest, MovesAnXtermToTheNearestSizeItAccepts) {
    ensureInstalled();
    const pid_t term = s_desktop->spawn({"xterm", "-geometry", "60x20+30+40"});
    const xcb_window_t window = clientOf("XTerm");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    const auto hints = toolOutput("xprop", {"-id", hex(window), "WM_NORMAL_HINTS"});
    const long widthStep = numberAfter(hints, "resize increment: ");
    const long heightStep = numberAfter(hints, std::to_string(widthStep) + " by ");
    ASSERT_GT(widthStep, 1) << hints;
    ASSERT_GT(heightStep, 1) << hints;

    const Rect target{400, 300, 641, 417};
    ASSERT_EQ(moveNow(m_mover, {{snapshot(window, "XTerm"), target}}), MoveResult());
    const Rect frame = frameByTools(window);
    EXPECT_EQ(frame.x, target.x);
    EXPECT_EQ(frame.y, target.y);
    EXPECT_LE(frame.width, target.width);
    EXPECT_GT(frame.width, target.width - static_cast<double>(widthStep));
    EXPECT_LE(frame.height, target.height);
    EXPECT_GT(frame.height, target.height - static_cast<double>(heightStep));
    s_desktop->kill(term);
}

// Window managers ignore moves of a maximized or fullscreen window; the mover shortcut takes it
// out of those states first, so the window lands on the left half and is maximized no more.
TEST_F(X11ShortcutsWindowMoverTest, AMaximizedOrFullscreenXtermLandsOnTheLeftHalf) {
    ensureInstalled();
    const auto states = [&](xcb_window_t window) {
        std::vector<std::string> names;
        for (const xcb_atom_t atom :
             m_connection->atoms(window, m_connection->atom("_NET_WM_STATE"))) {
            for (const char* name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                                     "_NET_WM_STATE_FULLSCREEN"}) {
                if (atom == m_connection->atom(name)) {
                    names.emplace_back(name);
                }
            }
        }
        return names;
    };
    const xcb_screen_t& screen = m_connection->screen();
    const Rect leftHalf{0, 0, screen.width_in_pixels / 2.0,
                        static_cast<double>(screen.height_in_pixels)};
    // Maximized as the window manager's own button does it: a _NET_WM_STATE request to add both.
    const auto maximize = [&](xcb_window_t window) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_connection->atom("_NET_WM_STATE");
        event.data.data32[0] = 1;
        event.data.data32[1] = m_connection->atom("_NET_WM_STATE_MAXIMIZED_VERT");
        event.data.data32[2] = m_connection->atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        event.data.data32[3] = 2;
        xcb_send_event(m_connection->get(), 0, m_connection->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        m_connection->flush();
    };
    for (const bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "fullscreen" : "maximized");
        const pid_t term = s_desktop->spawn(
            fullscreen ? std::vector<std::string>{"xterm", "-fullscreen"}
                       : std::vector<std::string>{"xterm", "-geometry", "40x10+300+200"});
        const xcb_window_t window = clientOf("XTerm");
        ASSERT_NE(window, XCB_WINDOW_NONE);
        if (!fullscreen) {
            maximize(window);
        }
        ASSERT_TRUE(waitUntil([&] { return !states(window).empty(); })) << "not maximized";
        // Its frame as the reader sees it once the window manager has filled the screen. The
        // window manager moves the frame, resizes the client and sets the decorations one after
        // another, so a frame read in between can be wide already and still stand at the old
        // place; the mover looks windows up by their exact frame, so the whole of it must have
        // settled: at the screen's corner and filling it to within a character cell.
        WindowSnapshot before;
        ASSERT_TRUE(waitUntil([&] {
            before = snapshot(window, "XTerm");
            return before.frame.x == 0 && before.frame.y == 0 &&
                   before.frame.width >= leftHalf.width * 2 - 40 &&
                   before.frame.height >= leftHalf.height - 40;
        })) << "the screen is not filled: "
            << ::testing::PrintToString(before.frame);

        ASSERT_EQ(moveNow(m_mover, {{before, leftHalf}}), MoveResult());
        const Rect frame = frameByTools(window);
        EXPECT_EQ(frame.x, leftHalf.x);
        EXPECT_EQ(frame.y, leftHalf.y);
        // The terminal keeps to its character grid: within one cell of the target.
        EXPECT_LE(frame.width, leftHalf.width);
        EXPECT_GT(frame.width, leftHalf.width - 40);
        EXPECT_LE(frame.height, leftHalf.height);
        EXPECT_GT(frame.height, leftHalf.height - 40);
        EXPECT_EQ(states(window), std::vector<std::string>{});
        s_desktop->kill(term);
        // Gone from the client list before the next one is looked for.
        waitUntil([&] {
            const auto clients =
                m_connection->windows(m_connection->root(), m_connection->atom("_NET_CLIENT_LIST"));
            return std::ranges::find(clients, window) == clients.end();
        });
    }
}

TEST_F(X11ShortcutsWindowMoverTest, OnlyTheWindowWithThatApplicationAndFrameIsMoved) {
    ensureInstalled();
    TestWindow::Options options;
    options.className = "Plain";
    TestWindow window(*m_connection, options);
    const xcb_window_t id = clientOf("Plain");
    ASSERT_EQ(id, window.id());
    const auto actual = snapshot(id, "Plain");
    const Rect target{500, 400, 300, 200};

    struct Case {
        const char* name;
        WindowSnapshot sent;
    };
    auto offByOne = actual;
    offByOne.frame.width += 1;
    auto otherApp = actual;
    otherApp.appName = "plain";
    for (const auto& c :
         {Case{"frame off by one", offByOne}, Case{"other application", otherApp}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moveNow(m_mover, {{c.sent, target}}),
                  moverError(MoverError::windowNotFound({id})));
        EXPECT_EQ(x11::readFrame(*m_connection, id), actual.frame);
    }
}

TEST_F(X11ShortcutsWindowMoverTest, AwkwardApplicationNamesSurviveTheRoundTrip) {
    ensureInstalled();
    // WM_CLASS is Latin-1; the reader and the mover shortcut both see UTF-8.
    TestWindow::Options options;
    options.className = "Caf\xE9 \"quoted\" back\\slash";
    TestWindow window(*m_connection, options);
    const std::string app = "Caf\xC3\xA9 \"quoted\" back\\slash";
    ASSERT_EQ(clientOf(app), window.id());
    const Rect target{60, 70, 333, 222};
    ASSERT_EQ(moveNow(m_mover, {{snapshot(window.id(), app), target}}), MoveResult());
    EXPECT_EQ(frameByTools(window.id()), target);
}

TEST_F(X11ShortcutsWindowMoverTest, AKeptSpareTakesTheMoveAndEndsWithTheMover) {
    ensureInstalled();
    TestWindow::Options options;
    options.className = "Spare";
    TestWindow window(*m_connection, options);
    ASSERT_EQ(clientOf("Spare"), window.id());
    std::optional<ShortcutsWindowMover> kept(std::in_place, 10s,
                                             ShortcutsWindowMover::defaultTool(),
                                             ShortcutsWindowMover::SpareRun::kept);
    ASSERT_EQ(statusNow(*kept), MoverStatus::ready);
    ASSERT_TRUE(waitUntil([] { return standIns().size() == 1; }));
    const pid_t spare = standIns().front();

    const Rect target{120, 90, 410, 260};
    ASSERT_EQ(moveNow(*kept, {{snapshot(window.id(), "Spare"), target}}), MoveResult());
    EXPECT_EQ(frameByTools(window.id()), target);
    // It took the move; the next one waits.
    ASSERT_TRUE(waitUntil([&] {
        const auto now = standIns();
        return now.size() == 1 && now.front() != spare;
    }));
    kept.reset();
    EXPECT_TRUE(standIns().empty());
}

TEST_F(X11ShortcutsWindowMoverTest, ARunStartedAheadMovesNothingOnceItsShortcutHasGone) {
    TemporaryFolder data;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    ASSERT_EQ(installNow(m_mover), InstallResult());
    const auto listed =
        toolOutput(ShortcutsWindowMover::defaultTool().string(), {"list", "--show-identifiers"});
    const auto open = listed.rfind(" (");
    ASSERT_NE(open, std::string::npos) << listed;
    const std::string id = listed.substr(open + 2, listed.size() - open - 4);
    TestWindow::Options options;
    options.className = "Gone";
    TestWindow window(*m_connection, options);
    ASSERT_EQ(clientOf("Gone"), window.id());
    const Rect before = snapshot(window.id(), "Gone").frame;

    // Its request through a named pipe, whose opening shows that the run has looked its
    // shortcut up, connected, and waits for the request.
    const auto pipe = data.path() / "request";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto run = ChildProcess::start(ShortcutsWindowMover::defaultTool(),
                                   {"run", id, "--input-path", pipe.string()}, false, 10s);
    ASSERT_TRUE(run.has_value());
    int writer = -1;
    ASSERT_TRUE(waitUntil([&] {
        writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0;
    }));
    std::filesystem::remove_all(data.path() / "org.orvane.Orvane");
    const std::string request = requestJson("Gone", before, Rect{30, 40, 350, 250});
    EXPECT_EQ(::write(writer, request.data(), request.size()),
              static_cast<ssize_t>(request.size()));
    ::close(writer);
    const auto result = ChildProcess::finish(std::move(*run), {});
    setenv("XDG_DATA_HOME", s_data->path().c_str(), 1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 1);
    EXPECT_EQ(x11::readFrame(*m_connection, window.id()), before);
}

}  // namespace
}  // namespace orvane
