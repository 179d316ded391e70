// KWinInput.cpp: kwin-input, the end-to-end tests' keyboard and pointer on KWin, through KWin's
// fake-input protocol (org_kde_kwin_fake_input) on WAYLAND_DISPLAY.
//
//   kwin-input key ctrl+alt+Left    presses ctrl, alt and Left, and lets go of them in reverse
//   kwin-input move 200 300         puts the pointer at (200, 300), global coordinates
//   kwin-input press | release      the left button
//   kwin-input key Tab key space move 10 10 press move 40 40 release   (steps in one run)
//
// Keys are named as X key symbols ("Left", "Return", "c", "F5"); ctrl, alt, shift and super
// stand for the left-hand modifiers. A symbol is sent as the key that produces it on a US
// keyboard (KWin's default layout), as its evdev key code. Every step has reached KWin when the
// program exits. Exit status 2 for a wrong command line or a key without a key, 1 when KWin
// cannot be reached or offers no fake input (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 opens it).
#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "fake-input-client-protocol.h"

namespace {

struct Globals {
    org_kde_kwin_fake_input* fakeInput = nullptr;
};

void handleGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        static_cast<Globals*>(data)->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}

void handleGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener{handleGlobal, handleGlobalRemove};

// The evdev code of the key that gives `symbol` at its first level on a US keyboard.
std::optional<std::uint32_t> keyFor(xkb_keymap* keymap, const std::string& name) {
    const std::string symbolName = name == "ctrl"    ? "Control_L"
                                   : name == "alt"   ? "Alt_L"
                                   : name == "shift" ? "Shift_L"
                                   : name == "super" ? "Super_L"
                                                     : name;
    const xkb_keysym_t wanted = xkb_keysym_from_name(symbolName.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (wanted == XKB_KEY_NoSymbol) {
        return std::nullopt;
    }
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
         code <= xkb_keymap_max_keycode(keymap); ++code) {
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &symbols);
        for (int i = 0; i < count; ++i) {
            if (symbols[i] == wanted) {
                return code - 8;  // X key codes are evdev codes plus 8
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> split(const std::string& combination) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        // "ctrl++" would be ctrl and plus, but nobody names the key that way: "plus" works.
        const std::size_t end = combination.find('+', start);
        parts.push_back(combination.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

int usage() {
    std::cerr << "usage: kwin-input (key <combination> | move <x> <y> | press | release)...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap =
        context ? xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (keymap == nullptr) {
        std::cerr << "kwin-input: no US keymap\n";
        return 1;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "kwin-input: cannot reach the Wayland display\n";
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.fakeInput == nullptr) {
        std::cerr << "kwin-input: the compositor offers no fake input (version 4)\n";
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Orvane tests", "end-to-end tests");

    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "key" && i + 1 < args.size()) {
            std::vector<std::uint32_t> keys;
            for (const auto& name : split(args[++i])) {
                const auto key = keyFor(keymap, name);
                if (!key) {
                    std::cerr << "kwin-input: no key gives " << name << "\n";
                    return 2;
                }
                keys.push_back(*key);
            }
            for (const auto key : keys) {
                org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, key, 1);
            }
            for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
                org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, *it, 0);
            }
        } else if (args[i] == "move" && i + 2 < args.size()) {
            const double x = std::atof(args[i + 1].c_str());
            const double y = std::atof(args[i + 2].c_str());
            i += 2;
            org_kde_kwin_fake_input_pointer_motion_absolute(
                globals.fakeInput, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else if (args[i] == "press" || args[i] == "release") {
            org_kde_kwin_fake_input_button(globals.fakeInput, BTN_LEFT, args[i] == "press" ? 1 : 0);
        } else {
            return usage();
        }
        // Each step is handled before the next is sent, as a person's would be.
        wl_display_roundtrip(display);
    }
    org_kde_kwin_fake_input_destroy(globals.fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return 0;
}
