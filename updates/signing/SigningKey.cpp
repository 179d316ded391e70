// SigningKey.cpp: libsodium's Ed25519 signing and the secret key file.
#include "updates/signing/SigningKey.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orvane {
namespace {

std::string describe(const std::filesystem::path& file, const std::string& what) {
    return file.string() + ": " + what;
}

bool startSodium() {
    return sodium_init() >= 0;
}

}  // namespace

std::expected<SigningKey, std::string> SigningKey::generate() {
    if (!startSodium()) {
        return std::unexpected(std::string("libsodium cannot start"));
    }
    SigningKey key;
    randombytes_buf(key.m_seed.data(), key.m_seed.size());
    crypto_sign_seed_keypair(key.m_public.data(), key.m_secret.data(), key.m_seed.data());
    return key;
}

std::expected<SigningKey, std::string> SigningKey::read(const std::filesystem::path& file) {
    if (!startSodium()) {
        return std::unexpected(std::string("libsodium cannot start"));
    }
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return std::unexpected(describe(file, std::strerror(errno)));
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return std::unexpected(
            describe(file,
                     "the secret key is open to other users; make it readable by its "
                     "owner only (chmod 600)"));
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    if (!in) {
        return std::unexpected(describe(file, "cannot be read"));
    }
    std::string text = contents.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    SigningKey key;
    std::size_t decoded = 0;
    const char* end = nullptr;
    const bool valid =
        sodium_base642bin(key.m_seed.data(), key.m_seed.size(), text.data(), text.size(), nullptr,
                          &decoded, &end, sodium_base64_VARIANT_ORIGINAL) == 0 &&
        end == text.data() + text.size() && decoded == key.m_seed.size();
    sodium_memzero(text.data(), text.size());
    if (!valid) {
        return std::unexpected(describe(file, "does not hold a 32-byte key in base64"));
    }
    crypto_sign_seed_keypair(key.m_public.data(), key.m_secret.data(), key.m_seed.data());
    return key;
}

std::expected<void, std::string> SigningKey::write(const std::filesystem::path& file) const {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::unexpected(describe(file, std::strerror(errno)));
    }
    std::string text = base64(m_seed) + "\n";
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    const int error = errno;
    sodium_memzero(text.data(), text.size());
    if (::close(fd) != 0 || !written) {
        ::unlink(file.c_str());
        return std::unexpected(describe(file, std::strerror(error)));
    }
    return {};
}

SigningKey::SigningKey(const SigningKey& other) = default;
SigningKey& SigningKey::operator=(const SigningKey& other) = default;

SigningKey::~SigningKey() {
    sodium_memzero(m_seed.data(), m_seed.size());
    sodium_memzero(m_secret.data(), m_secret.size());
}

std::string SigningKey::publicKeyBase64() const {
    return base64(m_public);
}

SigningKey::Bytes SigningKey::sign(ByteView message) const {
    Bytes signature(crypto_sign_BYTES);
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(),
                         m_secret.data());
    return signature;
}

std::string base64(SigningKey::ByteView bytes) {
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating NUL
    return text;
}

std::optional<SigningKey::Bytes> fromBase64(std::string_view text) {
    if (!startSodium()) {
        return std::nullopt;
    }
    SigningKey::Bytes bytes(text.size() / 4 * 3 + 3);
    std::size_t decoded = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &decoded,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(decoded);
    return bytes;
}

std::string signatureBlock(std::string_view signature, std::size_t length) {
    return "<!-- sparkle-signatures:\nedSignature: " + std::string(signature) +
           "\nlength: " + std::to_string(length) + "\n-->\n";
}

std::string signedFeed(const SigningKey& key, std::string_view document) {
    const auto bytes = SigningKey::ByteView(reinterpret_cast<const std::uint8_t*>(document.data()),
                                            document.size());
    return std::string(document) + signatureBlock(base64(key.sign(bytes)), document.size());
}

}  // namespace orvane
