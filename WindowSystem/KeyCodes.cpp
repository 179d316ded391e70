// KeyCodes.cpp: the key-code table and the modifier masks.
#include "WindowSystem/KeyCodes.h"

#include <utility>

namespace orvane::KeyCodes {
namespace {

struct Key {
    std::uint16_t code;
    std::uint32_t keysym;
};

// Virtual key code, keysym. Each code and each keysym occurs once.
constexpr Key table[] = {
    // Letters.
    {0, 'a'},
    {11, 'b'},
    {8, 'c'},
    {2, 'd'},
    {14, 'e'},
    {3, 'f'},
    {5, 'g'},
    {4, 'h'},
    {34, 'i'},
    {38, 'j'},
    {40, 'k'},
    {37, 'l'},
    {46, 'm'},
    {45, 'n'},
    {31, 'o'},
    {35, 'p'},
    {12, 'q'},
    {15, 'r'},
    {1, 's'},
    {17, 't'},
    {32, 'u'},
    {9, 'v'},
    {13, 'w'},
    {7, 'x'},
    {16, 'y'},
    {6, 'z'},
    // Digits.
    {29, '0'},
    {18, '1'},
    {19, '2'},
    {20, '3'},
    {21, '4'},
    {23, '5'},
    {22, '6'},
    {26, '7'},
    {28, '8'},
    {25, '9'},
    // Punctuation of the US layout.
    {24, '='},
    {27, '-'},
    {30, ']'},
    {33, '['},
    {39, '\''},
    {41, ';'},
    {42, '\\'},
    {43, ','},
    {44, '/'},
    {47, '.'},
    {50, '`'},
    // Named keys.
    {36, 0xff0d},   // Return
    {48, 0xff09},   // Tab
    {49, 0x0020},   // space
    {51, 0xff08},   // BackSpace: the key labelled Delete
    {53, 0xff1b},   // Escape
    {117, 0xffff},  // Delete: forward delete
    {115, 0xff50},  // Home
    {119, 0xff57},  // End
    {116, 0xff55},  // Page_Up
    {121, 0xff56},  // Page_Down
    {123, 0xff51},  // Left
    {124, 0xff53},  // Right
    {125, 0xff54},  // Down
    {126, 0xff52},  // Up
    {76, 0xff8d},   // KP_Enter
    // F1 to F20 (XK_F1 = 0xffbe, consecutive).
    {122, 0xffbe},
    {120, 0xffbf},
    {99, 0xffc0},
    {118, 0xffc1},
    {96, 0xffc2},
    {97, 0xffc3},
    {98, 0xffc4},
    {100, 0xffc5},
    {101, 0xffc6},
    {109, 0xffc7},
    {103, 0xffc8},
    {111, 0xffc9},
    {105, 0xffca},
    {107, 0xffcb},
    {113, 0xffcc},
    {106, 0xffcd},
    {64, 0xffce},
    {79, 0xffcf},
    {80, 0xffd0},
    {90, 0xffd1},
    // Modifier keys.
    {55, 0xffeb},  // Super_L: command
    {54, 0xffec},  // Super_R: right command
    {56, 0xffe1},  // Shift_L
    {60, 0xffe2},  // Shift_R
    {58, 0xffe9},  // Alt_L: option
    {61, 0xffea},  // Alt_R: right option
    {59, 0xffe3},  // Control_L
    {62, 0xffe4},  // Control_R
    {57, 0xffe5},  // Caps_Lock
};

constexpr std::pair<std::uint8_t, std::uint16_t> modifierBits[] = {
    {KeyCombination::Modifiers::controlBit, xControl},
    {KeyCombination::Modifiers::optionBit, xMod1},
    {KeyCombination::Modifiers::shiftBit, xShift},
    {KeyCombination::Modifiers::commandBit, xMod4},
};

}  // namespace

std::optional<std::uint32_t> keysym(std::uint16_t keyCode) {
    for (const Key& key : table) {
        if (key.code == keyCode) {
            return key.keysym;
        }
    }
    return std::nullopt;
}

std::optional<std::uint16_t> keyCode(std::uint32_t keysym) {
    if (keysym >= 'A' && keysym <= 'Z') {
        keysym += 'a' - 'A';
    }
    for (const Key& key : table) {
        if (key.keysym == keysym) {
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
