// SwayBindingsTest.cpp: combinations in sway's words, and the ones a configuration binds.
#include "WindowSystem/sway/SwayBindings.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <map>

namespace orvane::sway {
namespace {

using M = KeyCombination::Modifiers;

// Checks the two ways a key combination meets sway's binding syntax. SwayKeys turns one of
// Orvane's combinations into the text of a bindsym line or into a SwayCombination, and
// configuredCombinations() parses configuration text into values of that same type, so sameKeys()
// can compare the two sides. The configurations are literals, and the text of an include comes
// from a callback in the test.
TEST(SwayKeysTest, BindsymTextNamesModifiersAndTheUsKeysym) {
    const auto keys = SwayKeys::create();
    ASSERT_TRUE(keys);
    // The texts fix both spelling and order: option is Mod1, command is Mod4, and {command, shift}
    // comes out as Shift+Mod4 although command is named first.
    const struct {
        KeyCombination combination;
        const char* text;
    } cases[] = {
        {{123, {M::control(), M::option()}}, "Ctrl+Mod1+Left"},
        {{8, {M::control(), M::option()}}, "Ctrl+Mod1+c"},
        {{36, {M::control(), M::option()}}, "Ctrl+Mod1+Return"},
        {{16, {M::command(), M::shift()}}, "Shift+Mod4+y"},
        {{24, {M::control()}}, "Ctrl+equal"},
        {{116, {M::option()}}, "Mod1+Prior"},
        {{122, {}}, "F1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys->bindsymText(c.combination), c.text);
    }
    // A key code without a keysym gives no text at all, rather than one that names just the
    // modifiers.
    EXPECT_FALSE(keys->bindsymText({200, {M::control()}}));
}

TEST(SwayKeysTest, OursMatchesTheConfigurationByKeysymOrByCode) {
    const auto keys = SwayKeys::create();
    ASSERT_TRUE(keys);
    const auto ours = keys->combination({123, {M::control(), M::option()}});
    ASSERT_TRUE(ours);
    const auto configured = configuredCombinations(
        "bindsym Control+Alt+left a\nbindcode Ctrl+Mod1+113 b\nbindsym Ctrl+Left c\n");
    ASSERT_EQ(configured.size(), 3u);
    // The first line matches although it writes Control, Alt and a lower-case left; the second
    // matches by its code, 113. The third has the right key but lacks Mod1.
    EXPECT_TRUE(sameKeys(configured[0], *ours));
    EXPECT_TRUE(sameKeys(configured[1], *ours));
    EXPECT_FALSE(sameKeys(configured[2], *ours));
}

TEST(SwayBindingsTest, TheDefaultModesBindingsOfAConfiguration) {
    // Modifiers are a bit mask: Shift 1, Ctrl 4, Mod1 8, Mod4 64. The last member is the key code,
    // 0 for a binding made by keysym.
    const auto c = [](std::uint32_t modifiers, std::uint32_t keysym) {
        return SwayCombination{modifiers, keysym, 0};
    };
    // In the first case, replacing $mod before $mod1 would turn $mod1 into Mod41. In the second, Q
    // is found as the keysym q, with Shift held in the mask.
    const struct {
        const char* name;
        const char* config;
        std::vector<SwayCombination> found;
    } cases[] = {
        {"variables, longest first",
         "set $mod Mod4\nset $mod1 Mod1\nbindsym $mod1+$mod+x kill",
         {c(8 | 64, XKB_KEY_x)}},
        {"flags and case",
         "  bindsym --release --to-code Mod4+Shift+Q kill",
         {c(64 | 1, XKB_KEY_q)}},
        {"a bindsym block",
         "bindsym {\n  Ctrl+a exec a\n  # a comment\n  Ctrl+b exec b\n}\nbindsym Mod4+c x",
         {c(4, XKB_KEY_a), c(4, XKB_KEY_b), c(64, XKB_KEY_c)}},
        {"other modes left out",
         "mode \"resize\" {\n  bindsym Left resize shrink\n  bindsym Return mode default\n}\n"
         "bindsym Mod4+r mode resize",
         {c(64, XKB_KEY_r)}},
        {"other blocks kept",
         "bar {\n  position top\n}\nbindsym Ctrl+Mod1+Up exec x",
         {c(4 | 8, XKB_KEY_Up)}},
        {"by code", "bindcode Mod4+38 x", {SwayCombination{64, 0, 38}}},
        {"mouse buttons and nonsense skipped",
         "bindsym button3 kill\nbindsym Hyper+q x\nbindsym --whole-window Mod4+button1 x\nbindsym",
         {}},
        {"comments", "# bindsym Mod4+q kill\n", {}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(configuredCombinations(test.config), test.found) << test.name;
    }
}

TEST(SwayBindingsTest, IncludedFilesAreReadWithTheVariablesOfTheirPlace) {
    // The key is the include's pattern as written: the parser hands it over unexpanded, and
    // finding the files is the callback's work.
    const std::map<std::string, std::string> files = {
        {"/etc/sway/config.d/*", "bindsym $mod+Return exec foot\nset $alt Mod1"},
    };
    std::vector<std::string> asked;
    const auto found = configuredCombinations(
        "set $mod Mod4\ninclude /etc/sway/config.d/*\nbindsym $alt+x kill",
        [&](const std::string& pattern) {
            asked.push_back(pattern);
            const auto file = files.find(pattern);
            return file == files.end() ? std::vector<std::string>{}
                                       : std::vector<std::string>{file->second};
        });
    EXPECT_EQ(asked, std::vector<std::string>{"/etc/sway/config.d/*"});
    // Variables flow both ways: $mod, set before the include, gives 64 inside it, and $alt, set
    // inside, gives 8 on the line after it.
    EXPECT_EQ(found, (std::vector<SwayCombination>{{64, XKB_KEY_Return, 0}, {8, XKB_KEY_x, 0}}));
}

TEST(SwayBindingsTest, AnIncludeThatIncludesItselfEnds) {
    int reads = 0;
    const auto found = configuredCombinations("include self", [&](const std::string&) {
        ++reads;
        return std::vector<std::string>{"bindsym Mod4+q kill\ninclude self"};
    });
    // Nesting stops at eight reads. The outer text binds nothing and each read adds one binding,
    // so eight equal combinations come back, duplicates kept.
    EXPECT_EQ(reads, 8);
    EXPECT_EQ(found.size(), 8u);
}

}  // namespace
}  // namespace orvane::sway
