// WindowReaderBenchmarks.cpp: frontmostWindow() and displays() per call with 50 windows open, on a
// private desktop with two monitors and docks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "WindowSystem/tests/TestDesktop.h"
#include "WindowSystem/x11/X11WindowReader.h"

namespace orvane {
namespace {

using testing::TestDesktop;
using testing::TestWindow;

// The desktop and its 50 windows, made once and ended at exit. 49 windows belong to this
// process, which the reader passes over, one of them active; the application the reader looks
// for owns only the window at the back, so frontmostWindow() reads the whole list.
struct Desktop {
    std::unique_ptr<TestDesktop> desktop;
    std::optional<x11::XConnection> connection;
    std::vector<std::unique_ptr<TestWindow>> windows;
    std::unique_ptr<x11::X11WindowReader> reader;

    Desktop() {
        auto started = TestDesktop::start({"--monitors", "two", "--panel"});
        if (!started) {
            std::fprintf(stderr, "%s\n", started.error().c_str());
            std::exit(1);
        }
        desktop = std::make_unique<TestDesktop>(std::move(*started));
        connection.emplace(std::move(*x11::XConnection::open(desktop->display())));
        for (int i = 0; i < 50; ++i) {
            TestWindow::Options options;
            options.frame = {static_cast<double>(20 * i), static_cast<double>(10 * i), 400, 300};
            options.pid = i == 0 ? 777'001 : getpid();
            windows.push_back(std::make_unique<TestWindow>(*connection, options));
        }
        const auto managed = [&] {
            return connection->windows(connection->root(), connection->atom("_NET_CLIENT_LIST"))
                       .size() >= 52;  // and the two docks
        };
        testing::waitUntil(managed);
        // Seeded with the window at the back's application, then one of ours becomes active.
        windows.front()->activate();
        testing::waitUntil(
            [&] { return testing::activeWindow(*connection) == windows.front()->id(); });
        reader = std::move(*x11::X11WindowReader::open(desktop->display()));
        windows.back()->activate();
        testing::waitUntil(
            [&] { return testing::activeWindow(*connection) == windows.back()->id(); });
        reader->handleEvents();
    }
};

Desktop& desktop() {
    static Desktop d;
    return d;
}

void frontmostWindow(benchmark::State& state) {
    auto& reader = *desktop().reader;
    if (!reader.frontmostWindow()) {
        state.SkipWithError("no frontmost window");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.frontmostWindow());
    }
}
BENCHMARK(frontmostWindow)->Unit(benchmark::kMicrosecond);

void displays(benchmark::State& state) {
    auto& reader = *desktop().reader;
    if (reader.displays().size() != 2) {
        state.SkipWithError("expected two displays");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader.displays());
    }
}
BENCHMARK(displays)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane
