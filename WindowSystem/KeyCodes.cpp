// KeyCodes.cpp: the table of physical keys and the modifier masks.
#include "WindowSystem/KeyCodes.h"

#include <utility>

namespace orvane::KeyCodes {
namespace {

struct Key {
    std::uint16_t code;
    std::uint8_t xKeycode;
};

// Virtual key code, X keycode (the Linux input event code plus 8, as X servers on evdev and
// libinput number keys). Each code and each keycode occurs once. The comments name the symbol
// each key has on a US layout.
constexpr Key table[] = {
    // Letters.
    {0, 38},   // A
    {11, 56},  // B
    {8, 54},   // C
    {2, 40},   // D
    {14, 26},  // E
    {3, 41},   // F
    {5, 42},   // G
    {4, 43},   // H
    {34, 31},  // I
    {38, 44},  // J
    {40, 45},  // K
    {37, 46},  // L
    {46, 58},  // M
    {45, 57},  // N
    {31, 32},  // O
    {35, 33},  // P
    {12, 24},  // Q
    {15, 27},  // R
    {1, 39},   // S
    {17, 28},  // T
    {32, 30},  // U
    {9, 55},   // V
    {13, 25},  // W
    {7, 53},   // X
    {16, 29},  // Y
    {6, 52},   // Z
    // Digits.
    {29, 19},  // 0
    {18, 10},  // 1
    {19, 11},  // 2
    {20, 12},  // 3
    {21, 13},  // 4
    {23, 14},  // 5
    {22, 15},  // 6
    {26, 16},  // 7
    {28, 17},  // 8
    {25, 18},  // 9
    // Punctuation.
    {24, 21},  // =
    {27, 20},  // -
    {30, 35},  // ]
    {33, 34},  // [
    {39, 48},  // '
    {41, 47},  // ;
    {42, 51},  // backslash
    {43, 59},  // ,
    {44, 61},  // /
    {47, 60},  // .
    {50, 49},  // `
    // Named keys.
    {36, 36},    // Return
    {48, 23},    // Tab
    {49, 65},    // space
    {51, 22},    // BackSpace: the key labelled Delete
    {53, 9},     // Escape
    {117, 119},  // Delete: forward delete
    {115, 110},  // Home
    {119, 115},  // End
    {116, 112},  // Page_Up
    {121, 117},  // Page_Down
    {123, 113},  // Left
    {124, 114},  // Right
    {125, 116},  // Down
    {126, 111},  // Up
    {76, 104},   // KP_Enter
    // F1 to F20.
    {122, 67},
    {120, 68},
    {99, 69},
    {118, 70},
    {96, 71},
    {97, 72},
    {98, 73},
    {100, 74},
    {101, 75},
    {109, 76},
    {103, 95},
    {111, 96},
    {105, 191},
    {107, 192},
    {113, 193},
    {106, 194},
    {64, 195},
    {79, 196},
    {80, 197},
    {90, 198},
    // Modifier keys.
    {55, 133},  // Super_L: command
    {54, 134},  // Super_R: right command
    {56, 50},   // Shift_L
    {60, 62},   // Shift_R
    {58, 64},   // Alt_L: option
    {61, 108},  // Alt_R: right option
    {59, 37},   // Control_L
    {62, 105},  // Control_R
    {57, 66},   // Caps_Lock
};

constexpr std::pair<std::uint8_t, std::uint16_t> modifierBits[] = {
    {KeyCombination::Modifiers::controlBit, xControl},
    {KeyCombination::Modifiers::optionBit, xMod1},
    {KeyCombination::Modifiers::shiftBit, xShift},
    {KeyCombination::Modifiers::commandBit, xMod4},
};

}  // namespace

std::optional<std::uint8_t> xKeycode(std::uint16_t keyCode) {
    for (const Key& key : table) {
        if (key.code == keyCode) {
            return key.xKeycode;
        }
    }
    return std::nullopt;
}

std::optional<std::uint16_t> keyCode(std::uint32_t xKeycode) {
    for (const Key& key : table) {
        if (key.xKeycode == xKeycode) {
            return key.code;
        }
    }
    return std::nullopt;
}

std::uint16_t xModifiers(KeyCombination::Modifiers modifiers) {
    std::uint16_t mask = 0;
    for (const auto& [bit, x] : modifierBits) {
        if (modifiers.rawValue() & bit) {
            mask = static_cast<std::uint16_t>(mask | x);
        }
    }
    return mask;
}

KeyCombination::Modifiers modifiers(std::uint16_t xMask) {
    std::uint8_t raw = 0;
    for (const auto& [bit, x] : modifierBits) {
        if (xMask & x) {
            raw = static_cast<std::uint8_t>(raw | bit);
        }
    }
    return KeyCombination::Modifiers::fromRawValue(raw);
}

}  // namespace orvane::KeyCodes
