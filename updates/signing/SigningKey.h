// SigningKey.h: the maker's Ed25519 signing key, kept in a secret key file, and what is signed
// with it: release packages and the update feed.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A key pair made from a 32-byte seed. The secret key file holds that seed as one line of
// base64 (44 characters) and nothing else; it must be readable by its owner only. The secret
// bytes are wiped when the key is destroyed. Failures are values: a message naming the file and
// what is wrong with it.
//
//   auto key = SigningKey::read("/secure/orvane.key");
//   if (key) { std::string signature = base64(key->sign(bytes)); }
class SigningKey {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ByteView = std::span<const std::uint8_t>;

    // A new key from the system's random source.
    [[nodiscard]] static std::expected<SigningKey, std::string> generate();
    // The key in `file`. Fails when the file cannot be read, is readable or writable by its
    // group or by others, or does not hold exactly one base64 seed of 32 bytes.
    [[nodiscard]] static std::expected<SigningKey, std::string> read(
        const std::filesystem::path& file);
    // Writes the key to `file`, which must not exist yet, readable by its owner only.
    [[nodiscard]] std::expected<void, std::string> write(const std::filesystem::path& file) const;

    SigningKey(const SigningKey& other);
    SigningKey& operator=(const SigningKey& other);
    ~SigningKey();

    // The 32-byte public key, and in base64 as the build setting ORVANE_UPDATE_PUBLIC_KEY
    // takes it.
    [[nodiscard]] Bytes publicKey() const { return Bytes(m_public.begin(), m_public.end()); }
    [[nodiscard]] std::string publicKeyBase64() const;
    // The 64-byte detached Ed25519 signature of `message`.
    [[nodiscard]] Bytes sign(ByteView message) const;

private:
    SigningKey() = default;
    std::array<std::uint8_t, 32> m_seed{};
    std::array<std::uint8_t, 64> m_secret{};
    std::array<std::uint8_t, 32> m_public{};
};

// Standard base64 with padding, and back (none when `text` is not such base64).
[[nodiscard]] std::string base64(SigningKey::ByteView bytes);
[[nodiscard]] std::optional<SigningKey::Bytes> fromBase64(std::string_view text);

// The signature block the update feed ends in, for a document of `length` bytes signed with
// `signature` (base64): "<!-- sparkle-signatures:", the "edSignature: " and "length: " lines and
// "-->", each ending in a line feed.
[[nodiscard]] std::string signatureBlock(std::string_view signature, std::size_t length);

// `document` followed by its signature block made with `key`.
[[nodiscard]] std::string signedFeed(const SigningKey& key, std::string_view document);

}  // namespace orvane
