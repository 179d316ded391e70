// KeyboardLayout.h: the keyboard layout in use, read through xkbcommon: the keysym and the
// character each physical key gives, and a copy of it that follows the server's changes.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xkb_keymap;

namespace orvane::x11 {

// One keymap and the layout (XKB group) it is read in. It does not follow later changes by
// itself: KeyboardLayoutCache below does. Move-only.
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

    // The UTF-8 text that the key with X keycode `keycode` types with no modifier held, in the
    // active group: "z" for the key right of T on a German layout. nullopt when it types no
    // printable text (a dead key, a function key).
    [[nodiscard]] std::optional<std::string> typedCharacter(std::uint32_t keycode) const;

    // The X keycode of the key that gives `keysym` in the active group, at the lowest shift
    // level that has it (so "percent" gives the 5 key on a US layout); nullopt when no key does.
    // Scans the whole keymap: for the rare event that carries a keysym and no keycode.
    [[nodiscard]] std::optional<std::uint32_t> keycodeGiving(std::uint32_t keysym) const;

    // The active group, and a change of it (a layout switch keeps the keymap).
    [[nodiscard]] std::uint32_t group() const { return m_group; }
    void setGroup(std::uint32_t group) { m_group = group; }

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

// The keyboard layout of one X connection, read once and then kept current from the events of
// that connection, so that asking for it costs no round trip to the server. Those events are the
// core MappingNotify, which every client receives, and the XKB NewKeyboardNotify, MapNotify and
// StateNotify, which the constructor selects (all their details, a superset of what a toolkit
// on the same connection selects for itself). Without a connection it holds xkbcommon's default
// layout. Main thread only, like the connection's events. Usage:
//
//   KeyboardLayoutCache keyboard(connection);
//   // for each event read from the connection: keyboard.handle(*event);
//   if (const KeyboardLayout* layout = keyboard.layout()) { layout->typedCharacter(29); }
class KeyboardLayoutCache {
public:
    // Follows the core keyboard of `connection` (borrowed; it must outlive the cache), or holds
    // the default layout when it is nullptr.
    explicit KeyboardLayoutCache(xcb_connection_t* connection);

    // The layout now: the held one, or, after a change of keymap (and at first), one read
    // afresh. nullptr when none can be read.
    [[nodiscard]] const KeyboardLayout* layout();

    // Takes note of one event of the connection: a change of keymap drops the held keymap (the
    // next layout() reads it again); a change of the effective group switches the held layout's
    // group at once. Every other event is ignored.
    void handle(const xcb_generic_event_t& event);

    // Drops the held layout, so that the next layout() reads it again: for a process without a
    // server whose XKB_DEFAULT_* variables changed.
    void forget() { m_layout.reset(); }

private:
    xcb_connection_t* m_connection = nullptr;
    // The first event code of the XKB extension on the connection; 0 when it has none.
    std::uint8_t m_xkbEvent = 0;
    std::optional<KeyboardLayout> m_layout;
};

}  // namespace orvane::x11
