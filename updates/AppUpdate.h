// AppUpdate.h: one release announced by the signed update feed, and the checks that decide
// whether it is offered, newer and authentic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A release read from one `item` of the update feed. Plain value; equality over all fields.
// Nothing here does networking: the caller fetches the bytes and hands them in. Every check
// that fails gives std::nullopt or false, never an error value, because the caller treats all
// of them alike (no update, or a download that is not authentic).
//
// Usage:
//   if (auto update = AppUpdate::fromSigned(feedBytes, publicKey);
//       update && update->isNewer(runningBuild, systemVersion)) { ... }
struct AppUpdate {
    using Bytes = std::vector<std::uint8_t>;
    using ByteView = std::span<const std::uint8_t>;

    // The largest feed accepted, in bytes; also the fetch limit for the feed.
    static constexpr std::int64_t maximumLength = 65'536;

    std::int64_t build = 0;  // "sparkle:version": 1 to 9 digits
    std::string version;     // "sparkle:shortVersionString": two or three dot-separated numbers
    std::vector<std::int64_t> minimumSystem;  // oldest system that runs it; empty when not given
    std::optional<std::string> download;      // the enclosure's "url"
    std::int64_t length = 0;                  // the enclosure's "length"; 0 when missing or bad
    std::optional<Bytes> signature;           // "sparkle:edSignature": exactly 64 bytes, or none

    // The newest release of a verified feed: the feed is at most `maximumLength` bytes, ends in
    // a signature block whose announced length is exactly the document before it, and the
    // block's Ed25519 signature over that document verifies with `publicKey`. Among the valid
    // items the greatest `build` wins, the first in the document among equals.
    // Returns std::nullopt when any of that fails, when the document does not parse as XML or
    // when it holds no valid item. `publicKey` must be the 32 raw key bytes (any other size
    // gives std::nullopt).
    [[nodiscard]] static std::optional<AppUpdate> fromSigned(ByteView feed, ByteView publicKey);

    // The release described by one item's gathered values ("sparkle:version",
    // "sparkle:shortVersionString", "sparkle:minimumSystemVersion", "sparkle:edSignature",
    // "url", "length"). Returns std::nullopt unless "sparkle:version" is 1 to 9 digits and
    // "sparkle:shortVersionString" is two or three dot-separated numbers; the other values are
    // optional and a bad one only leaves its field at its "unknown" value (a non-numeric system
    // version part becomes the largest integer, so such an item can never be installed).
    [[nodiscard]] static std::optional<AppUpdate> fromFields(
        const std::map<std::string, std::string>& fields);

    // Hands the fetched bytes (std::nullopt when the fetch failed) to the completion.
    using FetchCompletion = std::function<void(std::optional<Bytes>)>;
    // Fetches `url`, giving up on a body longer than `limit` bytes.
    using Fetch =
        std::function<void(const std::string& url, std::int64_t limit, FetchCompletion done)>;

    // Fetches the feed at `url` with the limit `maximumLength` and calls `done` with
    // `fromSigned` of the bytes, or with std::nullopt when the fetch gives none. `done` runs on
    // whichever thread `fetch` completes on, exactly once if `fetch` completes exactly once.
    static void latest(const std::string& url, Bytes publicKey, const Fetch& fetch,
                       std::function<void(std::optional<AppUpdate>)> done);

    // True only when `download` is `prefix`, then `app`, then "-", a version of digits and dots,
    // "-", a build number of digits and ".deb", and nothing else: no other host or folder, no
    // query, no other file type. False when `download` is absent.
    [[nodiscard]] bool isOffered(std::string_view prefix, std::string_view app) const;

    // True when `build` is greater than `runningBuild` and `minimumSystem` is at most `system`,
    // compared part by part with a missing part counting as 0 (an empty minimum always passes).
    // False when `runningBuild` is absent, empty or not an integer (optional sign and decimal
    // digits, within std::int64_t).
    [[nodiscard]] bool isNewer(const std::optional<std::string>& runningBuild,
                               std::span<const std::int64_t> system) const;

    // True only when `signature` is present, `data` has exactly `length` bytes, `publicKey` is
    // 32 bytes and the signature verifies over the whole of `data`.
    [[nodiscard]] bool isAuthentic(ByteView data, ByteView publicKey) const;

    friend bool operator==(const AppUpdate&, const AppUpdate&) = default;
};

}  // namespace orvane
