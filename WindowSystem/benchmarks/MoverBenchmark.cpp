// MoverBenchmark.cpp: one move through the mover (spawn, find, move, exit) against one
// "xdotool windowmove … windowsize …" process, on the same xclock, interleaved in one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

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
using Clock = std::chrono::steady_clock;

// Takes the samples by value, so sorting does not disturb the caller's order. Needs at least one
// sample. An odd count gives the middle one, {4, 1, 3} giving 3; an even count averages the middle
// two, {4, 1, 3, 2} giving (2 + 3) / 2 = 2.5.
double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// The xclock's client window, once openbox has decorated it.
xcb_window_t xclockWindow(x11::XConnection& connection) {
    // Stays XCB_WINDOW_NONE when the wait ends without a match, which the benchmark tests before
    // it goes on.
    xcb_window_t found = XCB_WINDOW_NONE;
    testing::waitUntil([&] {
        for (auto w : connection.windows(connection.root(), connection.atom("_NET_CLIENT_LIST"))) {
            // A client can be listed before its frame extents are set; a frame read that early
            // could lack the decoration.
            if (x11::applicationName(connection, w) == "XClock" &&
                !connection.cardinals(w, connection.atom("_NET_FRAME_EXTENTS")).empty()) {
                found = w;
                return true;
            }
        }
        return false;
    });
    return found;
}

// The frame once xdotool's move has been carried out: `expected` when it gets there (xdotool does
// not wait for the window manager), else whatever it has become after a second.
Rect frameAfterXdotool(x11::XConnection& connection, xcb_window_t window, const Rect& expected) {
    // A failed read leaves this empty, which never equals `expected`, so the poll just tries
    // again. The last reading is what remains when the second is up.
    std::optional<Rect> frame;
    testing::waitUntil(
        [&] {
            frame = x11::readFrame(connection, window);
            return frame == expected;
        },
        1s);
    return frame.value_or(Rect::null());
}

void BM_MoveThroughMoverAgainstXdotool(benchmark::State& state) {
    TemporaryFolder data;
    // Set before the desktop starts, because child processes copy the environment when they are
    // spawned. The folder is declared first and so is destroyed after the desktop and the mover.
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    auto desktop = testing::TestDesktop::start();
    if (!desktop) {
        state.SkipWithError(desktop.error().c_str());
        return;
    }
    auto connection = x11::XConnection::open(desktop->display());
    if (!connection) {
        state.SkipWithError(connection.error().description.c_str());
        return;
    }
    desktop->spawn({"xclock", "-geometry", "200x150+40+50"});
    const xcb_window_t window = xclockWindow(*connection);
    ShortcutsWindowMover mover(10s);
    // The order matters: nothing is installed without a window to move, and the status is asked
    // only after the installation has succeeded.
    if (window == XCB_WINDOW_NONE || testing::installNow(mover) != testing::InstallResult() ||
        testing::statusNow(mover) != MoverStatus::ready) {
        state.SkipWithError("no xclock, or the mover shortcut could not be installed");
        return;
    }

    const Rect targets[] = {{300, 200, 420, 330}, {60, 80, 380, 290}};
    std::vector<double> moverTimes;
    std::vector<double> xdotoolTimes;
    std::size_t turn = 0;
    // Read once here and afterwards carried over from the end of each turn, so the mover's timed
    // stretch holds no extra query for the current frame.
    Rect frame = x11::readFrame(*connection, window).value_or(Rect::null());
    for (auto _ : state) {
        const Rect& target = targets[turn++ % 2];
        const WindowSnapshot current{window, 0, "XClock", frame};
        auto start = Clock::now();
        const auto moved = testing::moveNow(mover, {{current, target}});
        // The clock stops before the result is checked. A failed move leaves the function before
        // the medians are taken, so its time reaches no counter.
        moverTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!moved) {
            state.SkipWithError("the mover failed");
            return;
        }

        // xdotool places the client window; the same frame's client position and size.
        const Rect& other = targets[turn % 2];
        // Asked for before the clock restarts, so xdotool is not charged for the query. Only the
        // width and height of the result are used; the position comes from `other` itself.
        const Rect client = x11::FrameRequest::send(*connection, window)
                                .collect(*connection)
                                .value()
                                .clientFor(other);
        const std::string id = std::to_string(window);
        start = Clock::now();
        // The casts to int matter: std::to_string of the double 300 would give "300.000000". The
        // time taken covers the whole process, from its start until its exit status is known.
        const auto ran =
            ChildProcess::run("/usr/bin/xdotool",
                              {"windowmove", id, std::to_string(static_cast<int>(other.x)),
                               std::to_string(static_cast<int>(other.y)), "windowsize", id,
                               std::to_string(static_cast<int>(client.width)),
                               std::to_string(static_cast<int>(client.height))},
                              std::nullopt, 10s);
        xdotoolTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Two different failures: the process could not be run to its end, or it ran and reported
        // an error.
        if (!ran || ran->status != 0) {
            state.SkipWithError("xdotool failed");
            return;
        }
        // This wait is outside both timings. It lets the window settle, so the next turn's
        // snapshot describes where it really is.
        frame = frameAfterXdotool(*connection, window, other);
    }
    // Medians, so that a few slow turns do not shift the result as they would a mean.
    const double moverMedian = median(moverTimes);
    const double xdotoolMedian = median(xdotoolTimes);
    state.counters["mover_ms"] = moverMedian;
    state.counters["xdotool_ms"] = xdotoolMedian;
    // Below 1 the mover is faster: 5 ms against 10 ms gives 0.5.
    state.counters["ratio"] = moverMedian / xdotoolMedian;
}
// The fixed count keeps the library from choosing its own. Being odd, it makes each median a
// measured sample, index 20 of 41. The library's own time column covers both moves and the waiting
// between them, so the counters are the figures to read.
BENCHMARK(BM_MoveThroughMoverAgainstXdotool)->Iterations(41)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
