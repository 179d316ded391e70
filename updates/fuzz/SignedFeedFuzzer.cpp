// SignedFeedFuzzer.cpp: any bytes as a signed feed, verified with a fixed key.
#include <cstddef>
#include <cstdint>

#include "updates/AppUpdate.h"
#include "updates/fuzz/Exercise.h"
#include "updates/fuzz/FixedKey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orvane::fuzzing::FixedKey key;
    const orvane::AppUpdate::ByteView feed(data, size);
    orvane::fuzzing::exercise(orvane::AppUpdate::fromSigned(feed, key.publicKey()), feed,
                              key.publicKey());
    return 0;
}
