// AppUpdate.cpp: reading the signed update feed with expat and verifying it with libsodium.
#include "updates/AppUpdate.h"

#include <expat.h>
#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <utility>

namespace orvane {
namespace {

// The libsodium verify call takes the signature and the key as bare pointers without lengths, so
// verifies() must compare both against these sizes before calling it.
constexpr std::size_t signatureSize = crypto_sign_BYTES;           // 64
constexpr std::size_t publicKeySize = crypto_sign_PUBLICKEYBYTES;  // 32
static_assert(signatureSize == 64 && publicKeySize == 32);

// The first line of the signature block appended after the feed document.
constexpr std::string_view blockMarker = "<!-- sparkle-signatures:\n";

// Accepts ASCII digits only, whatever the locale, and is well defined for negative char values,
// unlike std::isdigit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Empty text is refused, which is how callers reject a lone sign, "1..2" and a trailing dot.
bool allDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, isDigit);
}

// An integer written as an optional sign and decimal digits, within std::int64_t; nothing else
// (no white space, no empty digits).
std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    // Once this passes, `text` holds at least one character, so the text.front() below is valid.
    if (!allDigits(digits)) {
        return std::nullopt;
    }
    // from_chars takes a leading '-' but not a '+'.
    const std::string_view number = text.front() == '-' ? text : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Only digits are left by now, so the error to expect is overflow: "9223372036854775808" is
    // one past the maximum and gives std::nullopt.
    if (error != std::errc{} || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

// Strict base64 with padding, as the feed writes it; std::nullopt for anything else.
std::optional<AppUpdate::Bytes> decodeBase64(std::string_view text) {
    // Four characters carry three bytes. The extra 3 covers the division rounding down and keeps
    // the buffer non-empty for empty text. The 88 characters of a signature get 88 / 4 * 3 + 3 =
    // 69 bytes, of which 64 are used.
    AppUpdate::Bytes bytes(text.size() / 4 * 3 + 3);
    std::size_t size = 0;
    // The first nullptr means no characters are skipped, so a space or line break is an error. The
    // second means no end pointer is wanted, which makes libsodium fail on unread trailing
    // characters.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

std::optional<AppUpdate::Bytes> decodeSignature(std::string_view text) {
    auto bytes = decodeBase64(text);
    // Valid base64 of another length is refused as well, so a signature that is present has
    // exactly 64 bytes.
    if (!bytes || bytes->size() != signatureSize) {
        return std::nullopt;
    }
    return bytes;
}

// RFC 8032 Ed25519 over the whole message. False for a key that is not 32 bytes or that
// libsodium cannot use, and for a signature that is not 64 bytes.
bool verifies(AppUpdate::ByteView signature, AppUpdate::ByteView message,
              AppUpdate::ByteView publicKey) {
    // sodium_init() may be called repeatedly: it returns 1 when the library is already set up, and
    // only a negative result is a failure.
    if (signature.size() != signatureSize || publicKey.size() != publicKeySize ||
        sodium_init() < 0) {
        return false;
    }
    return crypto_sign_verify_detached(signature.data(), message.data(), message.size(),
                                       publicKey.data()) == 0;
}

// Unicode white space and line breaks: the separators (Zs, Zl, Zp), tab, and U+000A to
// U+000D and U+0085.
bool isWhiteSpaceOrNewline(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point of the UTF-8 sequence `text` (which expat has already checked), or U+FFFD.
char32_t codePoint(std::string_view text) {
    // `text` must not be empty. trimmed() passes at least one byte.
    const auto lead = static_cast<unsigned char>(text.front());
    // The lead byte gives the length of the sequence. When the bytes gathered by the caller don't
    // match it, the result is U+FFFD, which does not count as white space and so ends the
    // trimming.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (text.size() != length) {
        return 0xFFFD;
    }
    // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For E3 80 80 the lead gives 3, and two shifts by 6 make 0x3000, the ideographic
    // space.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return value;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// `text` without white space and line breaks at either end.
std::string trimmed(std::string_view text) {
    // Works on whole characters: a lead byte is taken with its continuation bytes, since removing
    // only part of a sequence would leave broken UTF-8 behind.
    while (!text.empty()) {
        std::size_t length = 1;
        while (length < text.size() && isContinuation(text[length])) {
            ++length;
        }
        if (!isWhiteSpaceOrNewline(codePoint(text.substr(0, length)))) {
            break;
        }
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        // From the back, the start of the last character is found by stepping over continuation
        // bytes until a lead byte is reached.
        std::size_t start = text.size() - 1;
        while (start > 0 && isContinuation(text[start])) {
            --start;
        }
        if (!isWhiteSpaceOrNewline(codePoint(text.substr(start)))) {
            break;
        }
        text.remove_suffix(text.size() - start);
    }
    return std::string(text);
}

// Gathers the valid items of the feed document from expat's events.
struct Reader {
    // Kept in document order, which fromSigned relies on to let the first of equal builds win.
    std::vector<AppUpdate> items;
    std::optional<std::map<std::string, std::string>> fields;  // only inside an item
    std::string text;                                          // since the last element start

    void start(std::string_view name, const XML_Char** attributes) {
        if (name == "item") {
            fields.emplace();
        } else if (name == "enclosure" && fields) {
            // expat passes names and values alternately, ending with a null name. They are stored
            // under their written names, so a later value for the same name replaces the earlier
            // one.
            for (auto attribute = attributes; attribute[0] != nullptr; attribute += 2) {
                (*fields)[attribute[0]] = attribute[1];
            }
        }
        text.clear();
    }

    // Appends because expat may deliver the text of one element in several calls.
    void characters(std::string_view data) { text.append(data); }

    void end(std::string_view name) {
        if (name == "item") {
            if (fields) {
                // An item that fromFields rejects is dropped without failing the rest of the feed.
                if (auto update = AppUpdate::fromFields(*fields)) {
                    items.push_back(std::move(*update));
                }
            }
            // With no fields present, "sparkle:" elements and enclosures outside an item are
            // ignored.
            fields.reset();
        } else if (name.starts_with("sparkle:") && fields) {
            (*fields)[std::string(name)] = trimmed(text);
        }
    }
};

using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)>;

// The items of the document, or std::nullopt when it is not well-formed XML. Namespace
// processing stays off, so prefixed names arrive as written ("sparkle:version").
std::optional<std::vector<AppUpdate>> readItems(std::string_view document) {
    Parser parser(XML_ParserCreate(nullptr), &XML_ParserFree);
    // XML_Parse takes its length as an int, so a larger document must be refused before the cast
    // below.
    if (!parser || document.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    Reader reader;
    // The parser keeps only a pointer to `reader`, which must therefore stay alive and in place
    // until parsing ends.
    XML_SetUserData(parser.get(), &reader);
    // The lambdas capture nothing, so they convert to the C function pointers expat needs. The
    // reader reaches them through `data`.
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            static_cast<Reader*>(data)->start(name, attributes);
        },
        [](void* data, const XML_Char* name) { static_cast<Reader*>(data)->end(name); });
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
        static_cast<Reader*>(data)->characters(
            std::string_view(text, static_cast<std::size_t>(length)));
    });
    // XML_TRUE marks this as the final piece, so a document cut off before its root element closes
    // is an error. Items gathered before an error are discarded.
    if (XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) !=
        XML_STATUS_OK) {
        return std::nullopt;
    }
    return std::move(reader.items);
}

// The signature block's two values, when `block` (from the marker to the end of the feed) is
// exactly: the marker line, "edSignature: " base64 characters, a line feed, "length: " 1 to 6
// digits, a line feed, "-->", then only white space (tab, line feed, form feed, carriage return,
// space).
struct SignatureBlock {
    // Both members view the feed's own bytes and are valid only as long as those are.
    std::string_view signature;
    std::string_view length;
};

std::optional<SignatureBlock> matchBlock(std::string_view block) {
    // Consumes the literal only when it matches, so `block` always starts at the first unread
    // character.
    const auto take = [&block](std::string_view literal) {
        if (!block.starts_with(literal)) {
            return false;
        }
        block.remove_prefix(literal.size());
        return true;
    };
    const auto takeWhile = [&block](auto&& accepts) {
        const auto end = std::ranges::find_if_not(block, accepts);
        const auto run = block.substr(0, static_cast<std::size_t>(end - block.begin()));
        block.remove_prefix(run.size());
        return run;
    };
    // Checks the characters only, accepting '=' anywhere. Its position is checked later by
    // decodeBase64.
    const auto isBase64 = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '+' ||
               c == '/' || c == '=';
    };
    const auto isSpace = [](char c) {
        return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
    };
    SignatureBlock found;
    if (!take(blockMarker) || !take("edSignature: ")) {
        return std::nullopt;
    }
    found.signature = takeWhile(isBase64);
    if (found.signature.empty() || !take("\nlength: ")) {
        return std::nullopt;
    }
    found.length = takeWhile(isDigit);
    if (found.length.empty() || found.length.size() > 6 || !take("\n-->")) {
        return std::nullopt;
    }
    // The run itself is not needed. Anything still left after it makes the block invalid.
    takeWhile(isSpace);
    if (!block.empty()) {
        return std::nullopt;
    }
    return found;
}

}  // namespace

std::optional<AppUpdate> AppUpdate::fromSigned(ByteView feed, ByteView publicKey) {
    if (feed.size() > static_cast<std::size_t>(maximumLength)) {
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(feed.data()), feed.size());
    // The last marker counts, so the document may contain the same text earlier. The offset is
    // also the number of document bytes before the block.
    const std::size_t offset = text.rfind(blockMarker);
    if (offset == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view block = text.substr(offset);
    if (std::ranges::any_of(block, [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        return std::nullopt;
    }
    const auto matched = matchBlock(block);
    if (!matched) {
        return std::nullopt;
    }
    const auto length = parseInteger(matched->length);
    // The lower bound comes first, so the cast never sees a negative number. A block that starts
    // at offset 1000 must say "length: 1000", and an empty document is refused.
    if (!length || *length < 1 || static_cast<std::size_t>(*length) != offset) {
        return std::nullopt;
    }
    const auto signature = decodeSignature(matched->signature);
    // The signature covers only the bytes before the block, as the block cannot sign itself. The
    // XML is read after this check, from exactly the same bytes.
    if (!signature || !verifies(*signature, feed.first(offset), publicKey)) {
        return std::nullopt;
    }
    auto items = readItems(text.substr(0, offset));
    if (!items || items->empty()) {
        return std::nullopt;
    }
    // max_element keeps the first of equal maxima.
    return std::move(*std::ranges::max_element(
        *items, [](const AppUpdate& a, const AppUpdate& b) { return a.build < b.build; }));
}

std::optional<AppUpdate> AppUpdate::fromFields(const std::map<std::string, std::string>& fields) {
    const auto value = [&fields](const std::string& key) -> std::optional<std::string_view> {
        const auto found = fields.find(key);
        if (found == fields.end()) {
            return std::nullopt;
        }
        return found->second;
    };

    AppUpdate update;
    const auto build = value("sparkle:version");
    // Nine digits reach at most 999999999, so parseInteger cannot fail below and its result is
    // dereferenced directly.
    if (!build || !allDigits(*build) || build->size() > 9) {
        return std::nullopt;
    }
    update.build = *parseInteger(*build);

    const auto version = value("sparkle:shortVersionString");
    if (!version) {
        return std::nullopt;
    }
    // Counts dots, not numbers, since the break skips the increment: "1.4" gives 1, "1.4.2" gives
    // 2, and a plain "7" gives 0 and is refused.
    std::size_t parts = 0;
    for (std::string_view rest = *version;; ++parts) {
        const std::size_t dot = rest.find('.');
        if (!allDigits(rest.substr(0, dot))) {
            return std::nullopt;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    if (parts < 1 || parts > 2) {
        return std::nullopt;
    }
    update.version = std::string(*version);

    for (std::string_view rest = value("sparkle:minimumSystemVersion").value_or("");
         !rest.empty();) {
        // For the last part find() returns npos, which min() turns into the rest of the text.
        // Empty parts are skipped, so "14..1" becomes {14, 1}, while "14.x" becomes {14, maximum}.
        const std::size_t dot = std::min(rest.find('.'), rest.size());
        if (dot > 0) {
            update.minimumSystem.push_back(parseInteger(rest.substr(0, dot))
                                               .value_or(std::numeric_limits<std::int64_t>::max()));
        }
        rest.remove_prefix(std::min(dot + 1, rest.size()));
    }

    if (const auto url = value("url")) {
        update.download = std::string(*url);
    }
    // A missing length becomes empty text, which parseInteger refuses, so missing and malformed
    // values both end as 0. A negative number is kept and later refused by isAuthentic.
    update.length = parseInteger(value("length").value_or("")).value_or(0);
    if (const auto signature = value("sparkle:edSignature")) {
        update.signature = decodeSignature(*signature);
    }
    return update;
}

void AppUpdate::latest(const std::string& url, Bytes publicKey, const Fetch& fetch,
                       std::function<void(std::optional<AppUpdate>)> done) {
    // The completion owns the key and `done`, because `fetch` may finish after this function has
    // returned.
    fetch(url, maximumLength,
          [publicKey = std::move(publicKey), done = std::move(done)](std::optional<Bytes> data) {
              done(data ? fromSigned(*data, publicKey) : std::nullopt);
          });
}

bool AppUpdate::isOffered(std::string_view prefix, std::string_view app) const {
    if (!download) {
        return false;
    }
    std::string_view rest = *download;
    // Each part is cut off as it matches. With the file name "Orvane-1.4-41.deb" and the app
    // "Orvane", "1.4-41.deb" is left for the checks below.
    for (const std::string_view part : {prefix, app, std::string_view("-")}) {
        if (!rest.starts_with(part)) {
            return false;
        }
        rest.remove_prefix(part.size());
    }
    // What is left: a version of digits and dots, "-", a build number, ".deb".
    const std::size_t dash = rest.find('-');
    // Allowing only digits and dots before the dash also keeps slashes and query characters out of
    // the version.
    if (dash == std::string_view::npos || dash == 0 ||
        !std::ranges::all_of(rest.substr(0, dash), [](char c) { return isDigit(c) || c == '.'; })) {
        return false;
    }
    std::string_view file = rest.substr(dash + 1);
    if (!file.ends_with(".deb")) {
        return false;
    }
    file.remove_suffix(4);
    // Digits alone may remain, so a second dash or a further path is refused here.
    return allDigits(file);
}

bool AppUpdate::isNewer(const std::optional<std::string>& runningBuild,
                        std::span<const std::int64_t> system) const {
    const auto running = runningBuild ? parseInteger(*runningBuild) : std::nullopt;
    // An equal build is not newer, so the running release is not announced again.
    if (!running || build <= *running) {
        return false;
    }
    const std::size_t count = std::max(minimumSystem.size(), system.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t minimum = i < minimumSystem.size() ? minimumSystem[i] : 0;
        const std::int64_t actual = i < system.size() ? system[i] : 0;
        // The first differing part decides: a minimum of {14, 5} refuses {14, 4, 9} at the second
        // part, while {14} and {14, 0} are equal and pass.
        if (minimum != actual) {
            return minimum < actual;
        }
    }
    return true;
}

bool AppUpdate::isAuthentic(ByteView data, ByteView publicKey) const {
    // The sign is checked before the cast to unsigned, and the size before the signature, so data
    // of the wrong length is refused without being hashed.
    return signature && length >= 0 && data.size() == static_cast<std::uint64_t>(length) &&
           verifies(*signature, data, publicKey);
}

}  // namespace orvane
