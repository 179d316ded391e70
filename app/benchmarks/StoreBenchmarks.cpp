// StoreBenchmarks.cpp: what one edit costs the main thread, with the library saved to a real
// file on the store's save thread, at 4 to 100,000 layouts; and what a burst of them writes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "WindowSystem/FileLayoutRepository.h"
#include "WindowSystem/tests/StorageFixtures.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/SaveThread.h"
#include "app/tests/Fakes.h"

namespace orvane {
namespace {

// The application the store posts its finished saves to, made once.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "StoreBenchmarks";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* const app = new QCoreApplication(argc, argv);
    (void)app;
}

// One setting changed, as a click in the settings does; the save runs on the save thread and
// the time is the main thread's alone. The saves end before the next size is timed.
void BM_EditOnTheMainThread(benchmark::State& state) {
    ensureApplication();
    testing::TemporaryFolder folder;
    const auto file = folder.path() / "layouts.json";
    {
        FileLayoutRepository writer{file};
        (void)writer.save(testing::sampleLibrary(static_cast<std::size_t>(state.range(0))));
    }
    FileLayoutRepository repository{file};
    test::RecordingKeyRegistrar registrar;
    SaveThread thread;
    LayoutStore store(repository, registrar, &thread);
    bool on = false;
    for (auto _ : state) {
        store.setRepeatResizes(on = !on);
        QCoreApplication::processEvents();
    }
    (void)store.finishSaving();
    state.counters["layouts"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_EditOnTheMainThread)
    ->Arg(4)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
