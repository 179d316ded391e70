// FeedSigner.h: a fresh Ed25519 key pair for tests, and the signed feeds and downloads made
// with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "updates/signing/SigningKey.h"

namespace orvane::testing {

class FeedSigner {
public:
    using Bytes = std::vector<std::uint8_t>;

    FeedSigner() : m_key(SigningKey::generate().value()), m_publicKey(m_key.publicKey()) {}

    [[nodiscard]] const Bytes& publicKey() const { return m_publicKey; }
    [[nodiscard]] std::string publicKeyBase64() const { return m_key.publicKeyBase64(); }

    // The 64-byte detached signature of `message`.
    [[nodiscard]] Bytes sign(std::string_view message) const { return m_key.sign(bytes(message)); }
    [[nodiscard]] std::string signBase64(std::string_view message) const {
        return base64(sign(message));
    }

    // The signature block for a document of `length` bytes carrying `signature`.
    [[nodiscard]] static std::string block(std::string_view signature, std::size_t length) {
        return signatureBlock(signature, length);
    }

    // `document` followed by its correct signature block.
    [[nodiscard]] std::string signedFeed(std::string_view document) const {
        return orvane::signedFeed(m_key, document);
    }

    [[nodiscard]] static std::string base64(const Bytes& bytes) { return orvane::base64(bytes); }

    static Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

    // A feed document holding `items`.
    static std::string document(std::string_view items) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\">\n<channel>\n"
               "<title>Orvane</title>\n" +
               std::string(items) + "</channel>\n</rss>\n";
    }

    // One item with the given build and version texts and any further elements.
    static std::string item(std::string_view build, std::string_view version,
                            std::string_view more = {}) {
        return "<item>\n<title>Orvane " + std::string(version) + "</title>\n<sparkle:version>" +
               std::string(build) + "</sparkle:version>\n<sparkle:shortVersionString>" +
               std::string(version) + "</sparkle:shortVersionString>\n" + std::string(more) +
               "</item>\n";
    }

private:
    SigningKey m_key;
    Bytes m_publicKey;
};

}  // namespace orvane::testing
