// AppUpdateBenchmarks.cpp: the cost of verifying and reading a signed feed, and of checking a
// downloaded disk image.
#include <benchmark/benchmark.h>

#include <string>

#include "updates/AppUpdate.h"
#include "updates/tests/FeedSigner.h"

namespace {

using orvane::AppUpdate;
using orvane::testing::FeedSigner;

// A signed feed of about `size` bytes made of as many items as fit.
std::string feedOf(const FeedSigner& signer, std::size_t size) {
    std::string items;
    // Measures the whole document before each new item and stops once it is within 300 bytes of
    // the target. A target of 300 or less gives a feed without items.
    for (int build = 1; FeedSigner::document(items).size() + 300 < size; ++build) {
        items += FeedSigner::item(std::to_string(build), "1." + std::to_string(build),
                                  "<enclosure url=\"https://orvane.org/updates/Orvane-1." +
                                      std::to_string(build) + "-" + std::to_string(build) +
                                      ".deb\" length=\"4096\"/>\n");
    }
    return signer.signedFeed(FeedSigner::document(items));
}

void signedFeed(benchmark::State& state) {
    const FeedSigner signer;
    // Built and signed before the loop, so only fromSigned is timed.
    const auto feed = FeedSigner::bytes(feedOf(signer, static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppUpdate::fromSigned(feed, signer.publicKey()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(feed.size()));
}
// The largest size stays below the 65,536 bytes of maximumLength. A feed above that would be
// refused at once and nothing would be verified.
BENCHMARK(signedFeed)->Arg(1'024)->Arg(16'384)->Arg(65'000);

void authenticDownload(benchmark::State& state) {
    const FeedSigner signer;
    const std::string image(static_cast<std::size_t>(state.range(0)), 'x');
    AppUpdate update;
    // The length and signature must match the image, or isAuthentic would return early and the
    // benchmark would not measure a full verification.
    update.length = state.range(0);
    update.signature = signer.sign(image);
    const auto bytes = FeedSigner::bytes(image);
    for (auto _ : state) {
        benchmark::DoNotOptimize(update.isAuthentic(bytes, signer.publicKey()));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Images of 1 MiB and 32 MiB.
BENCHMARK(authenticDownload)->Arg(1 << 20)->Arg(32 << 20);

}  // namespace
