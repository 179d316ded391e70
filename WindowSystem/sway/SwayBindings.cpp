// SwayBindings.cpp: keysyms from XKB's US layout, and a reader of sway's binding lines.
#include "WindowSystem/sway/SwayBindings.h"

#include <glob.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "WindowSystem/KeyCodes.h"

namespace orvane::sway {
namespace {

// These are the bits of X11's modifier mask. They are joined with | into
// SwayCombination::modifiers, which sameKeys() compares as a whole.
constexpr std::uint32_t shiftMask = 1;
constexpr std::uint32_t lockMask = 2;
constexpr std::uint32_t controlMask = 4;
constexpr std::uint32_t mod1Mask = 8;
constexpr std::uint32_t mod2Mask = 16;
constexpr std::uint32_t mod3Mask = 32;
constexpr std::uint32_t mod4Mask = 64;
constexpr std::uint32_t mod5Mask = 128;

// sway's modifier names (sway's own and the XKB ones), compared without case.
std::optional<std::uint32_t> modifierMask(std::string_view name) {
    // Names that share a bit are interchangeable: "Alt+q" and "Mod1+q" give the same combination.
    // Entries must be in lower case, as the name is lowered before it is compared.
    static constexpr std::pair<std::string_view, std::uint32_t> names[] = {
        {"shift", shiftMask},     {"caps", lockMask},  {"lock", lockMask}, {"ctrl", controlMask},
        {"control", controlMask}, {"alt", mod1Mask},   {"mod1", mod1Mask}, {"mod2", mod2Mask},
        {"mod3", mod3Mask},       {"super", mod4Mask}, {"mod4", mod4Mask}, {"mod5", mod5Mask},
    };
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [known, mask] : names) {
        if (lower == known) {
            return mask;
        }
    }
    return std::nullopt;
}

// Gives one part more than there are separators, empty ones included, so the result has at least
// one part and parsedCombination() may call back() on it.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // At the last part `end` is npos, and substr() cuts the oversized length down to the rest
        // of the text.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// "Mod4+Shift+q" or, by code, "Ctrl+38"; none for a mouse button or a name XKB does not know.
std::optional<SwayCombination> parsedCombination(std::string_view text, bool byCode) {
    const auto parts = split(text, '+');
    SwayCombination combination;
    // Each part but the last must be a modifier; the last is the key. "Mod4+Shift+q" gives 64 | 1
    // = 65 and the keysym of q, while one unknown modifier drops the combination.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const auto mask = modifierMask(parts[i]);
        if (!mask) {
            return std::nullopt;
        }
        combination.modifiers |= *mask;
    }
    const std::string& key = parts.back();
    if (key.empty()) {
        return std::nullopt;
    }
    if (byCode) {
        // Three digits at most, and digits only, so std::stoul() below can neither throw nor
        // overflow.
        if (!std::ranges::all_of(key, [](unsigned char c) { return std::isdigit(c); }) ||
            key.size() > 3) {
            return std::nullopt;
        }
        combination.keycode = static_cast<std::uint32_t>(std::stoul(key));
        return combination;
    }
    const xkb_keysym_t keysym = xkb_keysym_from_name(key.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (keysym == XKB_KEY_NoSymbol) {
        return std::nullopt;
    }
    // SwayKeys::combination() lowers its keysym too; both sides must do so for "Mod4+Q" to equal
    // the same keys written with "q".
    combination.keysym = xkb_keysym_to_lower(keysym);
    return combination;
}

// Also takes off the "\r" that lines ending in CRLF keep after the split at "\n"; otherwise "}"
// and a final "{" would not be recognised.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Splits at runs of white space and gives quotes no meaning: `mode "resize" {` becomes three
// words, the second with its quotes.
std::vector<std::string> words(std::string_view line) {
    std::istringstream stream{std::string(line)};
    return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
}

// Replaces the variables in `text`, longest name first, so that $mod2 is not read as $mod.
std::string substituted(std::string text, const std::map<std::string, std::string>& variables) {
    std::vector<const std::pair<const std::string, std::string>*> byLength;
    for (const auto& entry : variables) {
        byLength.push_back(&entry);
    }
    std::ranges::sort(byLength, [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
    for (const auto* entry : byLength) {
        // The search goes on behind the inserted value, so a value that contains its own
        // variable's name cannot make this loop endless. With $mod set to Mod4, "$mod+q" becomes
        // "Mod4+q" and the search resumes at the "+".
        for (std::size_t at = text.find(entry->first); at != std::string::npos;
             at = text.find(entry->first, at + entry->second.size())) {
            text.replace(at, entry->first.size(), entry->second);
        }
    }
    return text;
}

// Reads one configuration text (and the ones it includes, to a depth of 8).
class ConfigReader {
public:
    // Keeps references to both arguments, which must outlive the reader. Nested readers append to
    // the same `found`, so combinations come out in reading order across included texts.
    ConfigReader(const std::function<std::vector<std::string>(const std::string&)>& readInclude,
                 std::vector<SwayCombination>& found)
        : m_readInclude(readInclude), m_found(found) {}

    void read(std::string_view config, int depth) {
        for (const std::string& raw : split(config, '\n')) {
            line(trimmed(raw), depth);
        }
    }

private:
    void line(const std::string& text, int depth) {
        if (text.empty() || text.starts_with('#')) {
            return;
        }
        if (text == "}") {
            if (!m_blocks.empty()) {
                m_blocks.pop_back();
            }
            return;
        }
        // Inside a `bindsym {` block each line is "COMBO command".
        if (!m_blocks.empty() && m_blocks.back().starts_with("bind")) {
            const auto parts = words(substituted(text, m_variables));
            if (!parts.empty() && inDefaultMode()) {
                add(parts.front(), m_blocks.back() == "bindcode");
            }
            return;
        }
        auto parts = words(text);
        if (parts.empty()) {
            return;
        }
        const std::string command = parts.front();
        if (command == "set" && parts.size() >= 3 && parts[1].starts_with('$')) {
            // The value is the rest of the line, spaces included: `set $term foot -e sh` stores
            // "foot -e sh" under "$term". The search starts behind the variable's name; in `set
            // $mod mod` it would otherwise hit the "mod" inside "$mod".
            const std::size_t valueAt = text.find(parts[2], text.find(parts[1]) + parts[1].size());
            m_variables[parts[1]] = trimmed(text.substr(valueAt));
            return;
        }
        if (text.ends_with('{')) {
            // A block: `mode "resize" {`, `bar {`, `bindsym {`, `input * {`, …
            m_blocks.push_back(command);
            return;
        }
        // The depth limit also ends a file that includes itself: the first text has depth 0, and
        // one at depth 8 is read but its own includes are not followed. An empty m_readInclude
        // leaves includes out.
        if (command == "include" && parts.size() >= 2 && m_readInclude && depth < 8) {
            const std::string pattern = substituted(trimmed(text.substr(7)), m_variables);
            for (const std::string& included : m_readInclude(pattern)) {
                // The nested reader has its own block stack, so a stray "}" in an included text
                // cannot close a block of this one. Variables go in and come back, because lines
                // after the include may use what it set.
                ConfigReader nested(m_readInclude, m_found);
                nested.m_variables = m_variables;
                nested.read(included, depth + 1);
                m_variables = nested.m_variables;
            }
            return;
        }
        if ((command == "bindsym" || command == "bindcode") && inDefaultMode()) {
            parts = words(substituted(text, m_variables));
            // Options such as --release stand before the combination; the first other word is the
            // combination and the rest is the command. `bindsym --release $mod+q kill` adds
            // "Mod4+q" when $mod is Mod4.
            for (std::size_t i = 1; i < parts.size(); ++i) {
                if (!parts[i].starts_with("--")) {
                    add(parts[i], command == "bindcode");
                    break;
                }
            }
        }
    }

    // Looks at all open blocks and not just the innermost, since a `bindsym {` may stand inside a
    // `mode "resize" {`, whose bindings do not count.
    [[nodiscard]] bool inDefaultMode() const {
        return std::ranges::none_of(m_blocks, [](const std::string& b) { return b == "mode"; });
    }

    // Combinations that cannot be parsed are passed over, and repeated ones are added again.
    void add(const std::string& keys, bool byCode) {
        if (auto combination = parsedCombination(keys, byCode)) {
            m_found.push_back(*combination);
        }
    }

    const std::function<std::vector<std::string>(const std::string&)>& m_readInclude;
    std::vector<SwayCombination>& m_found;
    std::map<std::string, std::string> m_variables;
    // The first words of the open blocks, innermost last; line() pushes at a closing "{" and pops
    // at "}".
    std::vector<std::string> m_blocks;
};

}  // namespace

struct SwayKeys::Keymap {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{nullptr, &xkb_context_unref};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, &xkb_keymap_unref};
};

std::optional<SwayKeys> SwayKeys::create() {
    auto keymap = std::make_shared<Keymap>();
    // With this flag the XKB_DEFAULT_* environment variables have no say, so the names given below
    // are what counts.
    keymap->context.reset(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!keymap->context) {
        return std::nullopt;
    }
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    keymap->keymap.reset(
        xkb_keymap_new_from_names(keymap->context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap->keymap) {
        return std::nullopt;
    }
    return SwayKeys(std::move(keymap));
}

// Fills both keysym and keycode, because sameKeys() picks one of them by how the configured
// binding was written.
std::optional<SwayCombination> SwayKeys::combination(const KeyCombination& keys) const {
    const auto keycode = KeyCodes::xKeycode(keys.keyCode);
    if (!keycode) {
        return std::nullopt;
    }
    const xkb_keysym_t* syms = nullptr;
    // Layout 0, level 0 is the key without Shift: Shift with the 1 key gives the keysym of "1"
    // plus shiftMask, not that of "!". Below 1 the key has no symbol, and syms[0] must not be
    // read.
    if (xkb_keymap_key_get_syms_by_level(m_keymap->keymap.get(), *keycode, 0, 0, &syms) < 1) {
        return std::nullopt;
    }
    using M = KeyCombination::Modifiers;
    SwayCombination combination;
    combination.keysym = xkb_keysym_to_lower(syms[0]);
    combination.keycode = *keycode;
    if (keys.modifiers.contains(M::control())) {
        combination.modifiers |= controlMask;
    }
    if (keys.modifiers.contains(M::option())) {
        combination.modifiers |= mod1Mask;
    }
    if (keys.modifiers.contains(M::shift())) {
        combination.modifiers |= shiftMask;
    }
    if (keys.modifiers.contains(M::command())) {
        combination.modifiers |= mod4Mask;
    }
    return combination;
}

std::optional<std::string> SwayKeys::bindsymText(const KeyCombination& keys) const {
    const auto combination = this->combination(keys);
    if (!combination) {
        return std::nullopt;
    }
    std::string text;
    // The order here is the order in the text, whatever the order in which the modifiers were
    // given: control and command with q give "Ctrl+Mod4+q".
    for (const auto& [mask, name] :
         {std::pair{controlMask, "Ctrl+"}, std::pair{mod1Mask, "Mod1+"},
          std::pair{shiftMask, "Shift+"}, std::pair{mod4Mask, "Mod4+"}}) {
        if (combination->modifiers & mask) {
            text += name;
        }
    }
    char name[64];
    if (xkb_keysym_get_name(combination->keysym, name, sizeof name) <= 0) {
        return std::nullopt;
    }
    return text + name;
}

// The arguments are not interchangeable: `configured` decides whether codes or keysyms are
// compared, so `ours` needs both, as SwayKeys::combination() fills them. Modifiers must be equal,
// so Mod4+Shift+q does not match Mod4+q.
bool sameKeys(const SwayCombination& configured, const SwayCombination& ours) {
    if (configured.modifiers != ours.modifiers) {
        return false;
    }
    return configured.keycode != 0 ? configured.keycode == ours.keycode
                                   : configured.keysym == ours.keysym;
}

std::vector<SwayCombination> configuredCombinations(
    std::string_view config,
    const std::function<std::vector<std::string>(const std::string&)>& readInclude) {
    std::vector<SwayCombination> found;
    ConfigReader reader(readInclude, found);
    reader.read(config, 0);
    return found;
}

// Gives the texts of the matching files, not their paths, in the sorted order of glob(). A pattern
// without a match gives an empty list, and files that cannot be opened are skipped.
std::vector<std::string> includedFiles(const std::string& pattern,
                                       const std::filesystem::path& folder) {
    std::filesystem::path path(pattern);
    if (path.is_relative()) {
        path = folder / path;
    }
    glob_t matches{};
    std::vector<std::string> texts;
    if (::glob(path.c_str(), 0, nullptr, &matches) == 0) {
        for (std::size_t i = 0; i < matches.gl_pathc; ++i) {
            std::ifstream in(matches.gl_pathv[i], std::ios::binary);
            if (in) {
                texts.emplace_back(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
            }
        }
    }
    ::globfree(&matches);
    return texts;
}

}  // namespace orvane::sway
