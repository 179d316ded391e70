// RunnerBenchmarks.cpp: what the runner itself costs per request (preparing, the hop to the
// mover's thread and back, the read-back and the record), and the undo search of a full history.
#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/logic/LayoutRunner.h"
#include "app/logic/LayoutStore.h"
#include "app/tests/Fakes.h"

namespace orvane {
namespace {

using Request = LayoutRunner::Request;

const Display screen{1, {0, 0, 1440, 900}, {0, 25, 1440, 875}};

WindowLayout half(const char* name, double x) {
    return {Uuid::random(), name,
            WindowAction::place({Length::fraction(x), Length::fraction(0), Length::fraction(0.5),
                                 Length::fraction(1)}),
            std::nullopt};
}

// The application the runner posts its work to, made once, with the user defaults in a
// temporary folder (never the user's own).
QCoreApplication& application() {
    static QTemporaryDir settings;
    static int argc = 1;
    static char name[] = "RunnerBenchmarks";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* const app = [] {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        return new QCoreApplication(argc, argv);
    }();
    return *app;
}

// A runner over the scripted fakes, whose mover completes at once on its own thread.
struct Bench {
    Bench() : repository(libraryOf({left, right})) {
        reader.setDisplays({screen});
        reader.addWindow({1, 100, "xterm", {100, 100, 600, 400}});
    }

    static LayoutLibrary libraryOf(std::vector<WindowLayout> layouts) {
        LayoutLibrary library;
        library.layouts = std::move(layouts);
        return library;
    }

    // Runs one request and serves the event loop until the runner is idle again.
    void finish(const Request& request) {
        QEventLoop idle;
        const auto connection =
            QObject::connect(&runner, &LayoutRunner::isRunningChanged, &idle, [&] {
                if (!runner.isRunning()) {
                    idle.quit();
                }
            });
        runner.run(request);
        idle.exec();
        QObject::disconnect(connection);
    }

    QCoreApplication& app = application();  // first: the runner posts to it
    WindowLayout left = half("Left", 0);
    WindowLayout right = half("Right", 0.5);
    test::ScriptedWindowReader reader;
    test::ScriptedWindowMover mover{&reader};
    test::MemoryLayoutRepository repository;
    test::RecordingKeyRegistrar registrar;
    LayoutStore store{repository, registrar};
    LayoutRunner runner{store, reader, mover};
};

void requestWithAMove(benchmark::State& state) {
    Bench bench;
    bool toLeft = true;
    for (auto _ : state) {
        bench.finish(Request::layout(toLeft ? bench.left.id : bench.right.id, false));
        toLeft = !toLeft;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(requestWithAMove)->Unit(benchmark::kMicrosecond);

void canUndoOverAFullHistory(benchmark::State& state) {
    Bench bench;
    for (std::size_t i = 0; i <= LayoutRunner::historyLimit; ++i) {
        bench.finish(Request::layout(i % 2 == 0 ? bench.left.id : bench.right.id, false));
    }
    // Another window in front: the search passes over all fifty entries.
    bench.reader.addWindow({2, 200, "gedit", {300, 300, 500, 500}});
    const std::vector<Display> displays{screen};
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.runner.canUndo(displays));
    }
}
BENCHMARK(canUndoOverAFullHistory);

}  // namespace
}  // namespace orvane
