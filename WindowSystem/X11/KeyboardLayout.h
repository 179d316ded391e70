// KeyboardLayout.h: the keyboard layout in use, read through xkbcommon: the keysym a key gives
// and the character a key types.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xcb_connection_t;
struct xkb_keymap;

namespace orvane::x11 {

// A snapshot of one keymap and the layout (XKB group) active when it was read. It does not
// follow later changes: read a fresh one when the current layout matters. Move-only.
class KeyboardLayout {
public:
    // The keymap of the X server's core keyboard on `connection`, in the group active now.
    // nullopt when the server lacks the XKB extension or the keymap cannot be read.
    // REQUIRES: a live connection; it is only borrowed.
    [[nodiscard]] static std::optional<KeyboardLayout> fromServer(xcb_connection_t* connection);

    // The keymap xkbcommon builds from its defaults (the XKB_DEFAULT_* variables, else the US
    // layout), first group. For processes that have no X server, such as offscreen tests.
    // nullopt when xkbcommon finds no keymap data on this machine.
    [[nodiscard]] static std::optional<KeyboardLayout> fromDefaults();

    // The keysym that the key with X keycode `keycode` gives with no modifier held, in the
    // active group; nullopt when the key gives none.
    [[nodiscard]] std::optional<std::uint32_t> baseKeysym(std::uint32_t keycode) const;

    // The UTF-8 text that the key giving `keysym` types with no modifier held: the key found
    // with the keysym at the lowest shift level of the active group, then its first level.
    // So on a US layout the keysym "percent" gives "5". nullopt when no key of the layout gives
    // the keysym or its key types no printable text.
    [[nodiscard]] std::optional<std::string> typedCharacter(std::uint32_t keysym) const;

private:
    struct KeymapRelease {
        void operator()(xkb_keymap* keymap) const;
    };

    KeyboardLayout(std::unique_ptr<xkb_keymap, KeymapRelease> keymap, std::uint32_t group);

    // The group to read on `keycode`: the active one, wrapped into the key's own groups the
    // way XKB redirects an out-of-range group.
    [[nodiscard]] std::uint32_t groupOn(std::uint32_t keycode) const;

    std::unique_ptr<xkb_keymap, KeymapRelease> m_keymap;
    std::uint32_t m_group = 0;
};

}  // namespace orvane::x11
