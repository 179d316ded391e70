// KeyCodesTest.cpp: the virtual key codes against X's own keysym names, both ways.
#include "WindowSystem/KeyCodes.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <set>

namespace orvane {
namespace {

using M = KeyCombination::Modifiers;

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
    {105, XK_F13},
    {113, XK_F15},
    {106, XK_F16},
    {64, XK_F17},
    {79, XK_F18},
    {80, XK_F19},
    {90, XK_F20},
    {55, XK_Super_L},
    {56, XK_Shift_L},
    {58, XK_Alt_L},
    {59, XK_Control_L},
    {57, XK_Caps_Lock},
};

TEST(KeyCodesTest, KnownKeysMapBothWays) {
    for (const Pair& p : known) {
        EXPECT_EQ(KeyCodes::keysym(p.code), p.keysym) << "code " << p.code;
        EXPECT_EQ(KeyCodes::keyCode(p.keysym), p.code) << "keysym " << std::hex << p.keysym;
    }
}

TEST(KeyCodesTest, EveryLetterDigitAndFunctionKeyIsThereOnce) {
    std::set<std::uint16_t> codes;
    auto add = [&](std::uint32_t keysym) {
        const auto code = KeyCodes::keyCode(keysym);
        ASSERT_TRUE(code.has_value()) << std::hex << keysym;
        EXPECT_TRUE(codes.insert(*code).second) << "two keysyms share code " << *code;
        EXPECT_EQ(KeyCodes::keysym(*code), keysym);
    };
    for (std::uint32_t k = XK_a; k <= XK_z; ++k) {
        add(k);
    }
    for (std::uint32_t k = XK_0; k <= XK_9; ++k) {
        add(k);
    }
    for (std::uint32_t k = XK_F1; k <= XK_F20; ++k) {
        add(k);
    }
}

TEST(KeyCodesTest, UpperCaseLettersGiveTheirKeyAndUnknownsGiveNone) {
    EXPECT_EQ(KeyCodes::keyCode(XK_C), 8);
    EXPECT_EQ(KeyCodes::keyCode(XK_KP_5), std::nullopt);
    EXPECT_EQ(KeyCodes::keyCode(XK_F21), std::nullopt);
    EXPECT_EQ(KeyCodes::keysym(10), std::nullopt) << "the ISO key beside left shift";
    EXPECT_EQ(KeyCodes::keysym(0xFFFF), std::nullopt);
}

TEST(KeyCodesTest, ModifiersMapToXMasksAndBackIgnoringLocks) {
    EXPECT_EQ(KeyCodes::xModifiers(M{M::control(), M::option()}), 0x0C);
    EXPECT_EQ(KeyCodes::xModifiers(M{M::shift(), M::command()}), 0x41);
    for (std::uint8_t raw = 0; raw < 16; ++raw) {
        const M m = M::fromRawValue(raw);
        EXPECT_EQ(KeyCodes::modifiers(KeyCodes::xModifiers(m)), m);
        const auto locked = static_cast<std::uint16_t>(KeyCodes::xModifiers(m) | KeyCodes::xLock |
                                                       KeyCodes::xMod2 | 0x100);
        EXPECT_EQ(KeyCodes::modifiers(locked), m);
    }
}

}  // namespace
}  // namespace orvane
