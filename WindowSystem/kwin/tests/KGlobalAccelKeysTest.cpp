// The shortcut service's key numbering both ways, on xkbcommon's default US layout: what Orvane
// sends (serviceKey) and what System Settings sends back (combinationOf).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "WindowSystem/kwin/KGlobalAccelKeyRegistrar.h"
#include "WindowSystem/x11/KeyboardLayout.h"

namespace orvane::kwin {
namespace {

using M = KeyCombination::Modifiers;

constexpr std::int32_t shift = 0x02000000;
constexpr std::int32_t control = 0x04000000;
constexpr std::int32_t alt = 0x08000000;
constexpr std::int32_t meta = 0x10000000;

TEST(KGlobalAccelKeysTest, KeysGoToTheServiceAndComeBackAsTheSameCombination) {
    const auto layout = x11::KeyboardLayout::fromDefaults();
    ASSERT_TRUE(layout);
    const auto keysymOf = [&](std::uint32_t keycode) { return layout->baseKeysym(keycode); };
    const auto keycodeOf = [&](std::uint32_t keysym) { return layout->keycodeGiving(keysym); };
    struct Case {
        KeyCombination keys;
        std::int32_t service;
    };
    const Case cases[] = {
        {{123, M{M::control(), M::option()}}, control | alt | 0x01000012},  // ←
        {{126, M{M::control(), M::option()}}, control | alt | 0x01000013},  // ↑
        {{36, M{M::command()}}, meta | 0x01000004},                         // Return
        {{8, M{M::control(), M::option()}}, control | alt | 'C'},           // a letter
        {{18, M{M::shift(), M::control()}}, shift | control | '1'},         // a digit
        {{96, M{M::option()}}, alt | 0x01000034},                           // F5
        {{43, M{M::control()}}, control | ','},                             // punctuation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        EXPECT_EQ(serviceKey(c.keys, keysymOf), c.service);
        EXPECT_EQ(combinationOf(c.service, keycodeOf), c.keys);
    }
    // Keys the layout has no key for, or that are no keys Orvane records, come back as none.
    EXPECT_EQ(combinationOf(control | 0x01000020, keycodeOf), std::nullopt);  // Qt's Shift key
    EXPECT_EQ(combinationOf(control | 0x20ac, keycodeOf), std::nullopt);      // €
}

}  // namespace
}  // namespace orvane::kwin
