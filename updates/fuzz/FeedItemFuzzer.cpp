// FeedItemFuzzer.cpp: any bytes as the feed document, signed here so that every input reaches
// the XML reader and the item checks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updates/AppUpdate.h"
#include "updates/fuzz/Exercise.h"
#include "updates/fuzz/FixedKey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orvane::fuzzing::FixedKey key;
    const std::string feed =
        key.signedFeed(std::string_view(reinterpret_cast<const char*>(data), size));
    const orvane::AppUpdate::ByteView bytes(reinterpret_cast<const std::uint8_t*>(feed.data()),
                                            feed.size());
    orvane::fuzzing::exercise(orvane::AppUpdate::fromSigned(bytes, key.publicKey()), bytes,
                              key.publicKey());
    return 0;
}
