// SwayBindings.h: key combinations in sway's terms, and the ones a sway configuration binds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/KeyCombination.h"

namespace orvane::sway {

// A key combination as sway matches it: the modifiers (XKB's masks: Shift 1, Lock 2, Control 4,
// Mod1 8, Mod2 16, Mod3 32, Mod4 64, Mod5 128) and either a keysym (bindsym, compared without
// case) or an X keycode (bindcode).
struct SwayCombination {
    std::uint32_t modifiers = 0;
    std::uint32_t keysym = 0;
    std::uint32_t keycode = 0;

    friend bool operator==(const SwayCombination&, const SwayCombination&) = default;
};

// The keysyms the keys type on a US layout, which name the keys in bindsym lines. Movable,
// not copyable.
class SwayKeys {
public:
    // Compiles XKB's US layout (evdev rules, whatever XKB_DEFAULT_* say); none when XKB's
    // data cannot be read.
    [[nodiscard]] static std::optional<SwayKeys> create();

    // The text bindsym takes for `keys`: its modifiers as Ctrl, Mod1 (option), Shift and Mod4
    // (command), then the keysym its key types on a US layout without modifiers
    // ("Ctrl+Mod1+Left", "Ctrl+Mod1+c"). sway matches a bindsym on what the key types, which
    // is what Orvane's key names show on such a keyboard. None for a key KeyCodes lacks.
    [[nodiscard]] std::optional<std::string> bindsymText(const KeyCombination& keys) const;

    // The combination sway gives `keys` when bound by bindsymText(), with the key's X keycode
    // as well, so that it compares with bindsym and bindcode lines alike; none as there.
    [[nodiscard]] std::optional<SwayCombination> combination(const KeyCombination& keys) const;

private:
    struct Keymap;
    explicit SwayKeys(std::shared_ptr<const Keymap> keymap) : m_keymap(std::move(keymap)) {}

    std::shared_ptr<const Keymap> m_keymap;
};

// Whether a configured combination (keysym or keycode set, not both) is the same as `ours`
// (from SwayKeys::combination(), with both set).
[[nodiscard]] bool sameKeys(const SwayCombination& configured, const SwayCombination& ours);

// The key combinations of the bindsym and bindcode lines of a sway configuration's default
// mode (bindings inside `mode` blocks are active only in their mode, and mouse buttons are no
// keys), with `set $name value` variables replaced, `bindsym { … }` blocks read, flags such as
// --release skipped, and `include` lines read through `readInclude`, which gets each pattern
// with variables replaced and returns the text of the files it names (sway's include rules,
// globs relative to the configuration's folder, are its business). Unparseable lines are
// skipped: what cannot be read is not reported as taken.
[[nodiscard]] std::vector<SwayCombination> configuredCombinations(
    std::string_view config,
    const std::function<std::vector<std::string>(const std::string&)>& readInclude = {});

// The text of the files an include pattern names: each match of the glob, relative paths
// taken from `folder`, in glob's order; nothing when none matches or a file cannot be read.
[[nodiscard]] std::vector<std::string> includedFiles(const std::string& pattern,
                                                     const std::filesystem::path& folder);

}  // namespace orvane::sway
