// AppUpdateTest.cpp: reading signed feeds made with a fresh key, and the release checks.
#include "updates/AppUpdate.h"

#include <gtest/gtest.h>

#include <limits>

#include "updates/tests/FeedSigner.h"

namespace orvane {
namespace {

using testing::FeedSigner;

class SignedFeedTest : public ::testing::Test {
protected:
    std::optional<AppUpdate> read(std::string_view feed) const {
        return AppUpdate::fromSigned(FeedSigner::bytes(feed), signer.publicKey());
    }

    FeedSigner signer;
    const std::string document = FeedSigner::document(
        FeedSigner::item("41", "1.4",
                         "<enclosure url=\"https://orvane.org/updates/Orvane-1.4-41.deb\" "
                         "length=\"1234\" type=\"application/octet-stream\"/>\n"));
};

TEST_F(SignedFeedTest, ReadsTheItemOfACorrectlySignedFeed) {
    const auto update = read(signer.signedFeed(document));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->build, 41);
    EXPECT_EQ(update->version, "1.4");
    EXPECT_EQ(update->download, "https://orvane.org/updates/Orvane-1.4-41.deb");
    EXPECT_EQ(update->length, 1234);
    EXPECT_TRUE(update->minimumSystem.empty());
    EXPECT_FALSE(update->signature);
}

TEST_F(SignedFeedTest, RejectsAFeedSignedByAnotherKey) {
    const FeedSigner stranger;
    EXPECT_FALSE(read(stranger.signedFeed(document)));
    EXPECT_FALSE(AppUpdate::fromSigned(FeedSigner::bytes(signer.signedFeed(document)),
                                       stranger.publicKey()));
}

TEST_F(SignedFeedTest, RejectsAKeyThatIsNot32Bytes) {
    const auto feed = FeedSigner::bytes(signer.signedFeed(document));
    auto key = signer.publicKey();
    key.pop_back();
    EXPECT_FALSE(AppUpdate::fromSigned(feed, key));
    EXPECT_FALSE(AppUpdate::fromSigned(feed, {}));
}

TEST_F(SignedFeedTest, AcceptsAFeedOfTheLimitAndRejectsOneByteMore) {
    // Pads the document with a comment so that the whole signed feed has `total` bytes.
    const auto feedOf = [this](std::size_t total) {
        const auto padded = [this](std::size_t pad) {
            return signer.signedFeed(document + "<!--" + std::string(pad, 'x') + "-->");
        };
        // The block's length line grows with the document, so measure near the target.
        const std::size_t near = total - padded(0).size();
        return padded(near - (padded(near).size() - total));
    };
    const auto atLimit = feedOf(AppUpdate::maximumLength);
    ASSERT_EQ(atLimit.size(), 65'536u);
    EXPECT_TRUE(read(atLimit));
    const auto overLimit = feedOf(AppUpdate::maximumLength + 1);
    ASSERT_EQ(overLimit.size(), 65'537u);
    EXPECT_FALSE(read(overLimit));
}

TEST_F(SignedFeedTest, OnlyTheLastBlockCountsAndItSignsTheFirst) {
    const std::string first = signer.signedFeed(document);
    // The last block's length is its own offset, so the signed document includes the first.
    EXPECT_TRUE(read(signer.signedFeed(first)));
    // A last block that claims only the original document is not at its own offset.
    EXPECT_FALSE(read(first + FeedSigner::block(signer.signBase64(document), document.size())));
    // A bad last block is not saved by a good first one.
    EXPECT_FALSE(read(first + FeedSigner::block(signer.signBase64("other"), first.size())));
}

TEST_F(SignedFeedTest, ChecksTheBlockExactly) {
    const std::string signature = signer.signBase64(document);
    const std::string length = std::to_string(document.size());
    const std::string head = "<!-- sparkle-signatures:\nedSignature: " + signature;
    struct Case {
        std::string block;
        bool accepted;
    };
    const Case cases[] = {
        {head + "\nlength: " + length + "\n-->", true},
        {head + "\nlength: " + length + "\n-->\n \t\r\n  ", true},
        {head + "\nlength: " + length + "\n-->\n x", false},
        {head + "\nlength: " + length + "\n--> <!-- -->", false},
        {head + "\nlength: " + length + "\n->", false},
        {head + "\nlength: " + length, false},
        {head + "\nlength: 0" + length + "\n-->", true},  // leading zero, same value
        {head + "\nlength:  " + length + "\n-->", false},
        {head + "\nlength: +" + length + "\n-->", false},
        {head + " \nlength: " + length + "\n-->", false},
        {head + "\r\nlength: " + length + "\n-->", false},
        {"<!-- sparkle-signatures:\nedSignature: \nlength: " + length + "\n-->", false},
        {"<!-- sparkle-signatures:\r\nedSignature: " + signature + "\nlength: " + length + "\n-->",
         false},
        {"<!-- sparkle-signatures:\nedsignature: " + signature + "\nlength: " + length + "\n-->",
         false},
        {head + "\nlength: " + length + "\n-->\n\xC2\xA0", false},  // not ASCII
    };
    for (const auto& [block, accepted] : cases) {
        EXPECT_EQ(read(document + block).has_value(), accepted) << block;
    }
}

TEST_F(SignedFeedTest, RejectsLengthsThatDoNotDelimitTheDocument) {
    const std::string signature = signer.signBase64(document);
    EXPECT_FALSE(read(document + FeedSigner::block(signature, 0)));
    EXPECT_FALSE(read(document + FeedSigner::block(signature, document.size() - 1)));
    EXPECT_FALSE(read(document + FeedSigner::block(signature, document.size() + 1)));
    // Seven digits do not match the block, even with leading zeros for the right value.
    ASSERT_EQ(std::to_string(document.size()).size(), 3u);
    const std::string sevenDigits = "<!-- sparkle-signatures:\nedSignature: " + signature +
                                    "\nlength: 0000" + std::to_string(document.size()) + "\n-->";
    EXPECT_FALSE(read(document + sevenDigits));
}

TEST_F(SignedFeedTest, RejectsSignaturesThatAreNotOverExactlyTheDocument) {
    const std::size_t length = document.size();
    EXPECT_FALSE(read(document + FeedSigner::block(signer.signBase64(document + " "), length)));
    EXPECT_FALSE(read(document + FeedSigner::block(signer.signBase64(document.substr(1)), length)));
    // A signature that does not decode to exactly 64 bytes.
    auto shortSignature = signer.sign(document);
    shortSignature.pop_back();
    EXPECT_FALSE(read(document + FeedSigner::block(FeedSigner::base64(shortSignature), length)));
    EXPECT_FALSE(read(document + FeedSigner::block("====", length)));
    // A document changed after signing.
    std::string changed = signer.signedFeed(document);
    changed[changed.find("1.4")] = '9';
    EXPECT_FALSE(read(changed));
}

TEST_F(SignedFeedTest, RejectsUnreadableDocumentsAndFeedsWithoutValidItems) {
    const std::string cases[] = {
        "not xml",
        "<rss><channel>" + FeedSigner::item("41", "1.4") + "</channel>",  // unclosed
        FeedSigner::document(""),
        FeedSigner::document(FeedSigner::item("4x", "1.4")),
        FeedSigner::document("<sparkle:version>41</sparkle:version>"
                             "<sparkle:shortVersionString>1.4</sparkle:shortVersionString>"),
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(read(signer.signedFeed(text))) << text;
    }
}

TEST_F(SignedFeedTest, ChoosesTheGreatestBuildAndTheFirstAmongEquals) {
    const auto update = read(signer.signedFeed(
        FeedSigner::document(FeedSigner::item("10", "1.0") + FeedSigner::item("12", "1.2") +
                             FeedSigner::item("12", "1.2.1") + FeedSigner::item("bad", "9.9"))));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->build, 12);
    EXPECT_EQ(update->version, "1.2");
}

TEST_F(SignedFeedTest, TheNewestItemIsChosenBeforeTheSystemIsConsidered) {
    const auto update = read(signer.signedFeed(FeedSigner::document(
        FeedSigner::item("50", "2.0",
                         "<sparkle:minimumSystemVersion>99</sparkle:minimumSystemVersion>") +
        FeedSigner::item("45", "1.5"))));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->build, 50);
    EXPECT_FALSE(update->isNewer("41", std::vector<std::int64_t>{6, 1}));
}

TEST_F(SignedFeedTest, TheLaterOfAnEnclosureAttributeAndAnElementWins) {
    const std::string signature = signer.signBase64("the disk image");
    const auto update = read(signer.signedFeed(FeedSigner::document(
        "<item><sparkle:version>7</sparkle:version>"
        "<enclosure sparkle:version=\"8\" sparkle:shortVersionString=\"1.8\" url=\"a\" "
        "length=\"5\" sparkle:edSignature=\"" +
        signature +
        "\"/>"
        "<sparkle:shortVersionString>\n  1.9\n</sparkle:shortVersionString>"
        "<enclosure url=\"b\"/></item>")));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->build, 8);
    EXPECT_EQ(update->version, "1.9");
    EXPECT_EQ(update->download, "b");
    EXPECT_EQ(update->length, 5);
    EXPECT_EQ(update->signature, signer.sign("the disk image"));
}

TEST_F(SignedFeedTest, IgnoresElementsOutsideItemsAndOtherElements) {
    const auto update = read(signer.signedFeed(FeedSigner::document(
        "<sparkle:minimumSystemVersion>99</sparkle:minimumSystemVersion>"
        "<enclosure url=\"outside\"/>" +
        FeedSigner::item("3", "0.3", "<description>sparkle:version</description><url>x</url>"))));
    ASSERT_TRUE(update);
    EXPECT_TRUE(update->minimumSystem.empty());
    EXPECT_FALSE(update->download);
}

TEST_F(SignedFeedTest, AcceptsAnotherEncodingTheParserKnows) {
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss><channel><item>"
        "<title>Versi\xF3n</title><sparkle:version>2</sparkle:version>"
        "<sparkle:shortVersionString>0.2</sparkle:shortVersionString></item></channel></rss>";
    EXPECT_TRUE(read(signer.signedFeed(latin1)));
}

// One item's values, with the two required ones unless a case replaces or removes them.
std::optional<AppUpdate> itemWith(std::map<std::string, std::string> changes) {
    std::map<std::string, std::string> fields = {{"sparkle:version", "41"},
                                                 {"sparkle:shortVersionString", "1.4"}};
    for (auto& [key, value] : changes) {
        if (value == "<absent>") {
            fields.erase(key);
        } else {
            fields[key] = value;
        }
    }
    return AppUpdate::fromFields(fields);
}

TEST(AppUpdateItemTest, AcceptsOnlyStrictBuildAndVersionTexts) {
    struct Case {
        std::string key, value;
        bool accepted;
    };
    const Case cases[] = {
        {"sparkle:version", "12a", false},
        {"sparkle:version", "1234567890", false},
        {"sparkle:version", "123456789", true},
        {"sparkle:version", "", false},
        {"sparkle:version", "+12", false},
        {"sparkle:version", " 12", false},
        {"sparkle:version", "<absent>", false},
        {"sparkle:shortVersionString", "2", false},
        {"sparkle:shortVersionString", "2.0.1.4", false},
        {"sparkle:shortVersionString", "2.0", true},
        {"sparkle:shortVersionString", "2.0.1", true},
        {"sparkle:shortVersionString", "2.", false},
        {"sparkle:shortVersionString", ".2.0", false},
        {"sparkle:shortVersionString", "2..0", false},
        {"sparkle:shortVersionString", "2.0b", false},
        {"sparkle:shortVersionString", "<absent>", false},
    };
    for (const auto& [key, value, accepted] : cases) {
        EXPECT_EQ(itemWith({{key, value}}).has_value(), accepted) << key << " = " << value;
    }
    EXPECT_EQ(itemWith({{"sparkle:version", "123456789"}})->build, 123'456'789);
}

TEST(AppUpdateItemTest, ReadsTheOptionalValuesOrTheirFallbacks) {
    constexpr auto never = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::string minimum;
        std::vector<std::int64_t> expected;
    };
    const Case minimums[] = {
        {"<absent>", {}},
        {"", {}},
        {"14.5.1", {14, 5, 1}},
        {".14..5.", {14, 5}},
        {"14.x", {14, never}},
        {"+3.-2", {3, -2}},
        {"99999999999999999999", {never}},
    };
    for (const auto& [minimum, expected] : minimums) {
        EXPECT_EQ(itemWith({{"sparkle:minimumSystemVersion", minimum}})->minimumSystem, expected)
            << minimum;
    }
    EXPECT_EQ(itemWith({})->length, 0);
    EXPECT_EQ(itemWith({{"length", "12x"}})->length, 0);
    EXPECT_EQ(itemWith({{"length", "4096"}})->length, 4096);
    EXPECT_FALSE(itemWith({})->download);
    EXPECT_EQ(itemWith({{"url", ""}})->download, "");

    const FeedSigner signer;
    auto signature = signer.sign("image");
    EXPECT_EQ(itemWith({{"sparkle:edSignature", FeedSigner::base64(signature)}})->signature,
              signature);
    signature.pop_back();  // 63 bytes: the item is read, without a signature
    const auto shortSigned = itemWith({{"sparkle:edSignature", FeedSigner::base64(signature)}});
    ASSERT_TRUE(shortSigned);
    EXPECT_FALSE(shortSigned->signature);
    EXPECT_FALSE(itemWith({{"sparkle:edSignature", "not base64!"}})->signature);
}

TEST(AppUpdateOfferTest, AcceptsOnlyTheApplicationsDiskImageUnderThePrefix) {
    const std::string prefix = "https://orvane.org/updates/";
    struct Case {
        std::string address;
        bool offered;
    };
    const Case cases[] = {
        {prefix + "Orvane-1.2-34.deb", true},
        {prefix + "Orvane-1.2.3-34.deb", true},
        {prefix + "Orvane-1.2.deb", false},
        {prefix + "Orvane-1.2-34.zip", false},
        {prefix + "Orvane-1.2-34.deb?x=1", false},
        {prefix + "Orvane-1.2-3a.deb", false},
        {prefix + "Orvane--34.deb", false},
        {prefix + "Orvane-1.2-.deb", false},
        {prefix + "Orvane-1.2-34-5.deb", false},
        {prefix + "Other-1.2-34.deb", false},
        {prefix + "sub/Orvane-1.2-34.deb", false},
        {prefix + "Orvane1.2-34.deb", false},
        {"https://elsewhere.example/updates/Orvane-1.2-34.deb", false},
        {"https://orvane.org.elsewhere.example/updates/Orvane-1.2-34.deb", false},
    };
    for (const auto& [address, offered] : cases) {
        AppUpdate update;
        update.download = address;
        EXPECT_EQ(update.isOffered(prefix, "Orvane"), offered) << address;
    }
    EXPECT_FALSE(AppUpdate{}.isOffered(prefix, "Orvane"));
}

TEST(AppUpdateNewerTest, ComparesBuildsThenTheSystem) {
    struct Case {
        std::int64_t build;
        std::vector<std::int64_t> minimum;
        std::optional<std::string> running;
        std::vector<std::int64_t> system;
        bool newer;
    };
    const Case cases[] = {
        {41, {}, "41", {14, 5, 1}, false},
        {42, {14}, "41", {14, 5, 1}, true},
        {42, {15}, "41", {14, 5, 1}, false},
        {42, {14, 6}, "41", {14, 5, 1}, false},
        {42, {14, 5, 1}, "41", {14, 5, 1}, true},
        {42, {14, 5, 1, 0}, "41", {14, 5, 1}, true},
        {42, {14, 5, 1, 1}, "41", {14, 5, 1}, false},
        {42, {6}, "41", {}, false},
        {42, {}, "41", {}, true},
        {42, {}, std::nullopt, {14}, false},
        {42, {}, "", {14}, false},
        {42, {}, "forty", {14}, false},
        {42, {}, "+41", {14}, true},
        {42, {}, "-1", {14}, true},
        {42, {}, "41 ", {14}, false},
        {42, {}, "99999999999999999999", {14}, false},
    };
    for (const auto& [build, minimum, running, system, newer] : cases) {
        AppUpdate update;
        update.build = build;
        update.minimumSystem = minimum;
        EXPECT_EQ(update.isNewer(running, system), newer)
            << build << " over " << running.value_or("<none>");
    }
}

TEST(AppUpdateAuthenticTest, TheDownloadMustHaveTheAnnouncedLengthAndSignature) {
    const FeedSigner signer;
    const std::string image = "a disk image of some bytes";
    AppUpdate update;
    update.length = static_cast<std::int64_t>(image.size());
    update.signature = signer.sign(image);

    EXPECT_TRUE(update.isAuthentic(FeedSigner::bytes(image), signer.publicKey()));
    EXPECT_FALSE(update.isAuthentic(FeedSigner::bytes(image + "!"), signer.publicKey()));
    EXPECT_FALSE(
        update.isAuthentic(FeedSigner::bytes("A disk image of some bytes"), signer.publicKey()));
    EXPECT_FALSE(update.isAuthentic(FeedSigner::bytes(image), FeedSigner().publicKey()));
    EXPECT_FALSE(update.isAuthentic(FeedSigner::bytes(image), {}));

    // One byte short, even though the signature verifies over the shorter bytes.
    const std::string shorter = image.substr(0, image.size() - 1);
    AppUpdate truncated = update;
    truncated.signature = signer.sign(shorter);
    EXPECT_FALSE(truncated.isAuthentic(FeedSigner::bytes(shorter), signer.publicKey()));

    AppUpdate unsigned_ = update;
    unsigned_.signature.reset();
    EXPECT_FALSE(unsigned_.isAuthentic(FeedSigner::bytes(image), signer.publicKey()));
}

TEST(AppUpdateLatestTest, FetchesTheFeedWithTheLimitAndReadsIt) {
    const FeedSigner signer;
    const std::string feed = signer.signedFeed(FeedSigner::document(FeedSigner::item("5", "0.5")));
    std::string askedFor;
    std::int64_t limit = 0;
    std::optional<AppUpdate::Bytes> answer = FeedSigner::bytes(feed);
    const AppUpdate::Fetch fetch = [&](const std::string& url, std::int64_t byteLimit,
                                       AppUpdate::FetchCompletion done) {
        askedFor = url;
        limit = byteLimit;
        done(answer);
    };

    std::optional<std::optional<AppUpdate>> result;
    AppUpdate::latest("https://orvane.org/feed.xml", signer.publicKey(), fetch,
                      [&](std::optional<AppUpdate> update) { result = std::move(update); });
    EXPECT_EQ(askedFor, "https://orvane.org/feed.xml");
    EXPECT_EQ(limit, 65'536);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->build, 5);

    answer.reset();
    result.reset();
    AppUpdate::latest("https://orvane.org/feed.xml", signer.publicKey(), fetch,
                      [&](std::optional<AppUpdate> update) { result = std::move(update); });
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
}

}  // namespace
}  // namespace orvane
