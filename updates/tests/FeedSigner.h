// FeedSigner.h: a fresh Ed25519 key pair for tests, and the signed feeds and downloads made
// with it.
#pragma once

#include <sodium.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::testing {

class FeedSigner {
public:
    using Bytes = std::vector<std::uint8_t>;

    FeedSigner()
        : m_publicKey(crypto_sign_PUBLICKEYBYTES), m_secretKey(crypto_sign_SECRETKEYBYTES) {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium cannot start");
        }
        crypto_sign_keypair(m_publicKey.data(), m_secretKey.data());
    }

    [[nodiscard]] const Bytes& publicKey() const { return m_publicKey; }
    [[nodiscard]] std::string publicKeyBase64() const { return base64(m_publicKey); }

    // The 64-byte detached signature of `message`.
    [[nodiscard]] Bytes sign(std::string_view message) const {
        Bytes signature(crypto_sign_BYTES);
        crypto_sign_detached(signature.data(), nullptr,
                             reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                             m_secretKey.data());
        return signature;
    }
    [[nodiscard]] std::string signBase64(std::string_view message) const {
        return base64(sign(message));
    }

    // The signature block for a document of `length` bytes carrying `signature`.
    [[nodiscard]] static std::string block(std::string_view signature, std::size_t length) {
        return "<!-- sparkle-signatures:\nedSignature: " + std::string(signature) +
               "\nlength: " + std::to_string(length) + "\n-->\n";
    }

    // `document` followed by its correct signature block.
    [[nodiscard]] std::string signedFeed(std::string_view document) const {
        return std::string(document) + block(signBase64(document), document.size());
    }

    [[nodiscard]] static std::string base64(const Bytes& bytes) {
        std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL),
                         '\0');
        sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                          sodium_base64_VARIANT_ORIGINAL);
        text.resize(text.size() - 1);  // the terminating NUL
        return text;
    }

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
    Bytes m_publicKey;
    Bytes m_secretKey;
};

}  // namespace orvane::testing
