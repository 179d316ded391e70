// SigningKeyTest.cpp: the secret key file, and signatures the feed reader accepts.
#include "updates/signing/SigningKey.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "updates/AppUpdate.h"
#include "updates/tests/FeedSigner.h"

namespace orvane {
namespace {

// Checks that a generated signing key survives a trip through its file and that unusable key files
// are refused. Each test gets its own temporary folder, made in SetUp and deleted with its
// contents in TearDown, so key files never carry over between tests. The first test signs a feed
// and a package with the key read back and verifies both against the original public key; the
// second feeds malformed files to the reader and checks the error text.
class SigningKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this must be a writable array, and the path is
        // copied out only after the call succeeds.
        char pattern[] = "/tmp/signing-key-test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path writeFile(const std::string& name, const std::string& text,
                                    mode_t mode = 0600) {
        const auto path = m_folder / name;
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // on file before the mode changes.
        std::ofstream(path, std::ios::binary) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }

    std::filesystem::path m_folder;
};

TEST_F(SigningKeyTest, AWrittenKeyReadsBackAndSignsWhatTheReaderAccepts) {
    const auto key = SigningKey::generate();
    ASSERT_TRUE(key);
    const auto file = m_folder / "orvane.key";
    ASSERT_TRUE(key->write(file));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_FALSE(key->write(file)) << "an existing key file is never replaced";

    const auto read = SigningKey::read(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->publicKeyBase64(), key->publicKeyBase64());
    // Base64 turns each started group of 3 bytes into 4 characters: 32 bytes make 11 groups, hence
    // 44.
    EXPECT_EQ(read->publicKeyBase64().size(), 44u);

    // A feed and a package signed with the key read back verify with its public key.
    const std::string package = "the package's bytes";
    const auto bytes = testing::FeedSigner::bytes(package);
    const std::string item = testing::FeedSigner::item(
        "1001000", "1.1.0",
        "<enclosure url=\"https://orvane.org/updates/Orvane-1.1.0-1001000.deb\" length=\"" +
            std::to_string(package.size()) + "\" sparkle:edSignature=\"" +
            base64(read->sign(bytes)) + "\"/>\n");
    const std::string feed = signedFeed(*read, testing::FeedSigner::document(item));
    const auto update = AppUpdate::fromSigned(testing::FeedSigner::bytes(feed), key->publicKey());
    ASSERT_TRUE(update);
    EXPECT_TRUE(update->isAuthentic(bytes, key->publicKey()));
}

TEST_F(SigningKeyTest, AKeyFileThatIsNotRightIsRefusedWithItsReason) {
    const std::string seed = base64(SigningKey::Bytes(32, 7));
    // Length of text cannot tell "short" from a good key: 31 bytes also encode to 44 characters,
    // so the decoded size has to be checked. "open" holds a valid seed, leaving its group-read bit
    // as the sole reason for refusal.
    const struct {
        const char* name;
        std::string text;
        mode_t mode;
        const char* reason;
    } cases[] = {
        {"open", seed + "\n", 0640, "chmod 600"},
        {"short", base64(SigningKey::Bytes(31, 7)) + "\n", 0600, "32-byte"},
        {"notBase64", "not a key at all\n", 0600, "32-byte"},
        {"twoLines", seed + "\n" + seed + "\n", 0600, "32-byte"},
        {"empty", "", 0600, "32-byte"},
    };
    for (const auto& c : cases) {
        const auto read = SigningKey::read(writeFile(c.name, c.text, c.mode));
        ASSERT_FALSE(read) << c.name;
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
        EXPECT_NE(read.error().find(c.name), std::string::npos) << "names the file";
    }
    EXPECT_FALSE(SigningKey::read(m_folder / "missing"));
    // The same seed with the default mode 0600 is accepted, which shows that the refusals above
    // come from what each case changes.
    EXPECT_TRUE(SigningKey::read(writeFile("good", seed + "\n")));
}

}  // namespace
}  // namespace orvane
