// StorageBenchmarks.cpp: the cost of loading and saving a library of 1,000 layouts.
#include <benchmark/benchmark.h>

#include "WindowSystem/FileLayoutRepository.h"
#include "WindowSystem/LayoutDocument.h"
#include "WindowSystem/tests/StorageFixtures.h"

namespace orvane {
namespace {

constexpr std::size_t layoutCount = 1000;

// load(): reading the file, decoding, checking and building the library.
void loadLibrary(benchmark::State& state) {
    testing::TemporaryFolder folder;
    FileLayoutRepository repository{folder.path() / "layouts.json"};
    if (!repository.save(testing::sampleLibrary(layoutCount))) {
        state.SkipWithError("the library could not be saved");
        return;
    }
    for (auto _ : state) {
        auto library = repository.load();
        benchmark::DoNotOptimize(library);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(layoutCount));
}
BENCHMARK(loadLibrary)->Unit(benchmark::kMillisecond);

// save(): the guard's load, encoding, the temporary file, two syncs and the rename.
void saveLibrary(benchmark::State& state) {
    testing::TemporaryFolder folder;
    FileLayoutRepository repository{folder.path() / "layouts.json"};
    const LayoutLibrary library = testing::sampleLibrary(layoutCount);
    for (auto _ : state) {
        if (!repository.save(library)) {
            state.SkipWithError("the library could not be saved");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(layoutCount));
}
BENCHMARK(saveLibrary)->Unit(benchmark::kMillisecond);

// The document alone, without the file: what load and save cost besides the disk.
void readDocument(benchmark::State& state) {
    const std::string bytes = *LayoutDocument::write(testing::sampleLibrary(layoutCount));
    for (auto _ : state) {
        auto library = LayoutDocument::read(bytes);
        benchmark::DoNotOptimize(library);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(readDocument)->Unit(benchmark::kMillisecond);

void writeDocument(benchmark::State& state) {
    const LayoutLibrary library = testing::sampleLibrary(layoutCount);
    for (auto _ : state) {
        auto bytes = LayoutDocument::write(library);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(writeDocument)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
