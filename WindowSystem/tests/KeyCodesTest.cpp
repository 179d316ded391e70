// KeyCodesTest.cpp: the virtual key codes against the keys of a real US keymap, both ways.
#include "WindowSystem/KeyCodes.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdlib>
#include <set>

#include "WindowSystem/x11/KeyboardLayout.h"

namespace orvane {
namespace {

using M = KeyCombination::Modifiers;

// One row serves both directions: the test turns the code into an X keycode, compares that key's
// unshifted symbol with the keysym, then turns the keycode back and expects the same code.
struct Pair {
    std::uint16_t code;
    std::uint32_t keysym;
};

// A sample of every group, with keysyms from X's header rather than from the table.
constexpr Pair known[] = {
    {0, XK_a},
    {8, XK_c},
    {6, XK_z},
    {29, XK_0},
    {23, XK_5},
    {25, XK_9},
    {24, XK_equal},
    {27, XK_minus},
    {33, XK_bracketleft},
    {30, XK_bracketright},
    {39, XK_apostrophe},
    {41, XK_semicolon},
    {42, XK_backslash},
    {43, XK_comma},
    {47, XK_period},
    {44, XK_slash},
    {50, XK_grave},
    {36, XK_Return},
    {48, XK_Tab},
    {49, XK_space},
    {51, XK_BackSpace},
    {117, XK_Delete},
    {53, XK_Escape},
    {123, XK_Left},
    {124, XK_Right},
    {125, XK_Down},
    {126, XK_Up},
    {115, XK_Home},
    {119, XK_End},
    {116, XK_Page_Up},
    {121, XK_Page_Down},
    {76, XK_KP_Enter},
    {122, XK_F1},
    {120, XK_F2},
    {99, XK_F3},
    {118, XK_F4},
    {96, XK_F5},
    {109, XK_F10},
    {103, XK_F11},
    {111, XK_F12},
    {55, XK_Super_L},
    {56, XK_Shift_L},
    {58, XK_Alt_L},
    {59, XK_Control_L},
    {57, XK_Caps_Lock},
};

// Each code's key gives, on xkbcommon's own US keymap, the symbol that code stands for: the
// keycodes are checked against the keyboard data, not against the table itself.
TEST(KeyCodesTest, EachCodeIsItsKeyOnAUsKeyboard) {
    ::setenv("XKB_DEFAULT_LAYOUT", "us", 1);
    // libxkbcommon takes XKB_DEFAULT_LAYOUT when it builds a keymap from default names, so the
    // variable has to be set before this call. Otherwise the layout of the machine running the
    // test would decide the symbols.
    const auto us = x11::KeyboardLayout::fromDefaults();
    ASSERT_TRUE(us.has_value());
    for (const Pair& p : known) {
        const auto keycode = KeyCodes::xKeycode(p.code);
        ASSERT_TRUE(keycode.has_value()) << "code " << p.code;
        EXPECT_EQ(us->baseKeysym(*keycode), p.keysym) << "code " << p.code;
        EXPECT_EQ(KeyCodes::keyCode(*keycode), p.code) << "keycode " << int{*keycode};
    }
}

// xkeyboard-config gives F13 to F20 launcher symbols (XF86Tools, …), so their keys are checked
// against the kernel's key numbers instead.
TEST(KeyCodesTest, FunctionKeysThirteenToTwentyAreTheKernelsKeys) {
    // The codes do not rise with the key numbers (F15 is 113, F16 is 106), so each pair is spelled
    // out instead of being computed.
    const std::pair<std::uint16_t, int> keys[] = {
        {105, KEY_F13}, {107, KEY_F14}, {113, KEY_F15}, {106, KEY_F16},
        {64, KEY_F17},  {79, KEY_F18},  {80, KEY_F19},  {90, KEY_F20},
    };
    for (const auto& [code, kernel] : keys) {
        // X keycodes are the kernel's key numbers plus 8. KEY_F13 is 183, so code 105 has to give
        // keycode 191.
        EXPECT_EQ(KeyCodes::xKeycode(code), kernel + 8) << "code " << code;
    }
}

// Walks all codes below 128, gathers the keycodes and symbols they lead to, and then looks for the
// wanted symbols in what was gathered. A code without a key is skipped, so gaps in the table are
// allowed here.
TEST(KeyCodesTest, EveryLetterDigitAndFunctionKeyHasAKeyOfItsOwn) {
    ::setenv("XKB_DEFAULT_LAYOUT", "us", 1);
    const auto us = x11::KeyboardLayout::fromDefaults();
    ASSERT_TRUE(us.has_value());
    std::set<std::uint32_t> keysyms;
    std::set<std::uint8_t> keycodes;
    for (std::uint16_t code = 0; code < 128; ++code) {
        if (const auto keycode = KeyCodes::xKeycode(code)) {
            // insert() reports false in second when the keycode is already there, which means an
            // earlier code claimed the same key.
            EXPECT_TRUE(keycodes.insert(*keycode).second) << "two codes share keycode " << *keycode;
            EXPECT_EQ(KeyCodes::keyCode(*keycode), code);
            // A key without a base symbol adds 0, which lies in none of the ranges checked below.
            keysyms.insert(us->baseKeysym(*keycode).value_or(0));
        }
    }
    // X numbers these symbols consecutively, so a first and a last are enough: 26 letters, 10
    // digits and 12 function keys.
    for (const auto& [first, last] :
         {std::pair<std::uint32_t, std::uint32_t>{XK_a, XK_z}, {XK_0, XK_9}, {XK_F1, XK_F12}}) {
        for (std::uint32_t sym = first; sym <= last; ++sym) {
            EXPECT_TRUE(keysyms.contains(sym)) << std::hex << sym;
        }
    }
}

// Both directions must answer with nullopt, also for numbers far beyond any table (0xFFFF) and for
// keycode 0, which lies below X's lowest keycode, 8.
TEST(KeyCodesTest, KeysOutsideTheTableGiveNone) {
    EXPECT_EQ(KeyCodes::xKeycode(10), std::nullopt) << "the ISO key beside left shift";
    EXPECT_EQ(KeyCodes::xKeycode(0xFFFF), std::nullopt);
    EXPECT_EQ(KeyCodes::keyCode(94), std::nullopt) << "the ISO key beside left shift";
    EXPECT_EQ(KeyCodes::keyCode(84), std::nullopt) << "keypad 5";
    EXPECT_EQ(KeyCodes::keyCode(0), std::nullopt);
}

TEST(KeyCodesTest, ModifiersMapToXMasksAndBackIgnoringLocks) {
    EXPECT_EQ(KeyCodes::xModifiers(M{M::control(), M::option()}), 0x0C);
    EXPECT_EQ(KeyCodes::xModifiers(M{M::shift(), M::command()}), 0x41);
    // Four modifiers are four bits, so 0 to 15 covers every combination, the empty one included.
    for (std::uint8_t raw = 0; raw < 16; ++raw) {
        const M m = M::fromRawValue(raw);
        EXPECT_EQ(KeyCodes::modifiers(KeyCodes::xModifiers(m)), m);
        // Caps Lock, Mod2 and a pointer button bit (0x100) can be set in the state of a real key
        // event. They must not change which shortcut is recognised.
        const auto locked = static_cast<std::uint16_t>(KeyCodes::xModifiers(m) | KeyCodes::xLock |
                                                       KeyCodes::xMod2 | 0x100);
        EXPECT_EQ(KeyCodes::modifiers(locked), m);
    }
}

}  // namespace
}  // namespace orvane
