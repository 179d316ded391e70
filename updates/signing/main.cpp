// release-feed: the maker's side of updates. Makes and reads the secret signing key, signs a
// release package and the feed, and checks a finished release with the feed reader Orvane
// itself uses.
//
//   release-feed keygen <secret key file>            writes a new key; prints its public key
//   release-feed public-key <secret key file>        prints the public key (base64)
//   release-feed sign <secret key file> <file>       prints the file's signature (base64)
//   release-feed sign-feed <secret key file> <doc>   prints the feed document with its
//                                                    signature block
//   release-feed verify <feed> <public key> <package> <download folder address>
//       checks that the feed verifies with the key, that its newest item offers exactly this
//       package from that folder, and that the package matches the item's length and
//       signature; prints the release's version and build
//
// Exit status 0 on success; 1 with a message on standard error otherwise; 2 for bad usage.
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "updates/AppUpdate.h"
#include "updates/signing/SigningKey.h"

namespace {

using orvane::AppUpdate;
using orvane::SigningKey;

std::expected<std::string, std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::unexpected(file.string() + ": cannot be opened");
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) {
        return std::unexpected(file.string() + ": cannot be read");
    }
    return contents.str();
}

AppUpdate::ByteView bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

int fail(const std::string& message) {
    std::cerr << "release-feed: " << message << "\n";
    return 1;
}

int usage() {
    std::cerr << "usage: release-feed keygen|public-key <secret key file>\n"
                 "       release-feed sign|sign-feed <secret key file> <file>\n"
                 "       release-feed verify <feed> <public key> <package> <download folder>\n";
    return 2;
}

int verify(const std::string& feedFile, const std::string& publicKey,
           const std::filesystem::path& package, const std::string& folder) {
    const auto feed = readFile(feedFile);
    const auto bytes = readFile(package);
    if (!feed || !bytes) {
        return fail(!feed ? feed.error() : bytes.error());
    }
    const auto key = orvane::fromBase64(publicKey);
    if (!key || key->size() != 32) {
        return fail("the public key is not 32 bytes in base64");
    }
    const auto update = AppUpdate::fromSigned(bytesOf(*feed), *key);
    if (!update) {
        return fail(feedFile + ": does not verify with this public key, or offers no release");
    }
    const std::string address = folder + package.filename().string();
    if (update->download != address) {
        return fail(feedFile + ": its newest release is " + update->download.value_or("nowhere") +
                    ", not " + address);
    }
    if (!update->isOffered(folder, "Orvane")) {
        return fail(address + " is not named Orvane-<version>-<build>.deb");
    }
    if (!update->isAuthentic(bytesOf(*bytes), *key)) {
        return fail(package.string() + ": does not match the length and signature announced");
    }
    std::cout << "Orvane " << update->version << " (build " << update->build
              << ") verifies: " << feedFile << " and " << package.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usage();
    }
    const std::string& command = args[0];
    if ((command == "keygen" || command == "public-key") && args.size() == 2) {
        const auto key = command == "keygen" ? SigningKey::generate() : SigningKey::read(args[1]);
        if (!key) {
            return fail(key.error());
        }
        if (command == "keygen") {
            if (const auto written = key->write(args[1]); !written) {
                return fail(written.error());
            }
        }
        std::cout << key->publicKeyBase64() << "\n";
        return 0;
    }
    if ((command == "sign" || command == "sign-feed") && args.size() == 3) {
        const auto key = SigningKey::read(args[1]);
        if (!key) {
            return fail(key.error());
        }
        const auto contents = readFile(args[2]);
        if (!contents) {
            return fail(contents.error());
        }
        if (command == "sign") {
            std::cout << orvane::base64(key->sign(bytesOf(*contents))) << "\n";
        } else {
            std::cout << orvane::signedFeed(*key, *contents);
        }
        return std::cout.flush() ? 0 : fail("standard output cannot be written");
    }
    if (command == "verify" && args.size() == 5) {
        return verify(args[1], args[2], args[3], args[4]);
    }
    return usage();
}
