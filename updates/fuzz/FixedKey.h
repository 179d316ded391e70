// FixedKey.h: the fuzz targets' own Ed25519 key pair, derived from a fixed seed so that the
// committed seed feeds stay validly signed from run to run.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::fuzzing {

class FixedKey {
public:
    FixedKey() {
        if (sodium_init() < 0) {
            std::abort();
        }
        std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
        for (std::size_t i = 0; i < seed.size(); ++i) {
            seed[i] = static_cast<unsigned char>(i);
        }
        crypto_sign_seed_keypair(m_publicKey.data(), m_secretKey.data(), seed.data());
    }

    [[nodiscard]] const std::vector<std::uint8_t>& publicKey() const { return m_publicKey; }

    // `document` followed by its signature block, signed with this key.
    [[nodiscard]] std::string signedFeed(std::string_view document) const {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr,
                             reinterpret_cast<const unsigned char*>(document.data()),
                             document.size(), m_secretKey.data());
        char text[sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL)];
        sodium_bin2base64(text, sizeof text, signature, sizeof signature,
                          sodium_base64_VARIANT_ORIGINAL);
        return std::string(document) + "<!-- sparkle-signatures:\nedSignature: " + text +
               "\nlength: " + std::to_string(document.size()) + "\n-->\n";
    }

private:
    std::vector<std::uint8_t> m_publicKey = std::vector<std::uint8_t>(crypto_sign_PUBLICKEYBYTES);
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> m_secretKey{};
};

}  // namespace orvane::fuzzing
