// KeyboardLayout.cpp: keymaps read from the X server or from xkbcommon's defaults.
#include "WindowSystem/x11/KeyboardLayout.h"

#include <xcb/xcb.h>
// xkb.h names a member "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>

namespace orvane::x11 {

namespace {

// Answers what a key gives, and which key gives a keysym, from an xkbcommon keymap and the active
// group. The keymap comes from the X server's core keyboard or from xkbcommon's defaults, and
// lookups choose a key's group through groupOn(). The cache builds a layout when layout() is first
// called and keeps it until handle() sees an event that changes the keymap; a change of group only
// updates the stored one. Its owner must therefore pass the connection's events to handle().
struct ContextRelease {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
using Context = std::unique_ptr<xkb_context, ContextRelease>;

struct StateRelease {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

}  // namespace

void KeyboardLayout::KeymapRelease::operator()(xkb_keymap* keymap) const {
    xkb_keymap_unref(keymap);
}

KeyboardLayout::KeyboardLayout(std::unique_ptr<xkb_keymap, KeymapRelease> keymap,
                               std::uint32_t group)
    : m_keymap(std::move(keymap)), m_group(group) {}

std::optional<KeyboardLayout> KeyboardLayout::fromServer(xcb_connection_t* connection) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        return std::nullopt;
    }
    // Idempotent: a connection on which the extension is already set up answers the same.
    if (xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
        return std::nullopt;
    }
    // Gives -1 when the server names no core keyboard.
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) {
        return std::nullopt;
    }
    // The server sends the complete keymap, so no include paths for keymap files are needed.
    // fromDefaults() does need them, as it compiles its keymap from those files.
    Context context(xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES));
    if (!context) {
        return std::nullopt;
    }
    std::unique_ptr<xkb_keymap, KeymapRelease> keymap(xkb_x11_keymap_new_from_device(
        context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return std::nullopt;
    }
    std::unique_ptr<xkb_state, StateRelease> state(
        xkb_x11_state_new_from_device(keymap.get(), connection, device));
    // A state that cannot be read is not fatal: the keymap is still usable, with the first group
    // assumed.
    const std::uint32_t group =
        state ? xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    // The context and the state are released on return. The keymap stays valid, since it holds its
    // own reference to the context.
    return KeyboardLayout(std::move(keymap), group);
}

std::optional<KeyboardLayout> KeyboardLayout::fromDefaults() {
    Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) {
        return std::nullopt;
    }
    // Null names ask xkbcommon for its default rules, model and layout, which the XKB_DEFAULT_
    // environment variables can override.
    std::unique_ptr<xkb_keymap, KeymapRelease> keymap(
        xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return std::nullopt;
    }
    return KeyboardLayout(std::move(keymap), 0);
}

// Wraps the active group into the groups this key has, as keys may have fewer than the keyboard:
// with group 1 active, a key with two groups uses 1 % 2 = 1 and a key with one group uses 1 % 1 =
// 0. A key with no groups gives 0, which also avoids dividing by zero.
std::uint32_t KeyboardLayout::groupOn(std::uint32_t keycode) const {
    const std::uint32_t groups = xkb_keymap_num_layouts_for_key(m_keymap.get(), keycode);
    return groups == 0 ? 0 : m_group % groups;
}

// Reads level 0, the key without Shift or other modifiers, and takes the first keysym if there are
// several. The count is tested before syms is read, because the pointer may be null when it is 0.
std::optional<std::uint32_t> KeyboardLayout::baseKeysym(std::uint32_t keycode) const {
    const xkb_keysym_t* syms = nullptr;
    const int count =
        xkb_keymap_key_get_syms_by_level(m_keymap.get(), keycode, groupOn(keycode), 0, &syms);
    if (count < 1 || syms[0] == XKB_KEY_NoSymbol) {
        return std::nullopt;
    }
    return syms[0];
}

// Converts the unshifted keysym to text. The a key gives length 2, the letter and its NUL; an
// arrow key has no text and gives 0; Escape gives the control character 0x1b and is turned away
// below.
std::optional<std::string> KeyboardLayout::typedCharacter(std::uint32_t keycode) const {
    const std::optional<std::uint32_t> base = baseKeysym(keycode);
    if (!base) {
        return std::nullopt;
    }
    std::array<char, 16> text{};
    const int length = xkb_keysym_to_utf8(*base, text.data(), text.size());
    // The length counts the terminating NUL; a control character is no typed text.
    if (length <= 1 || static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7f) {
        return std::nullopt;
    }
    return std::string(text.data());
}

// Searches each key in the group active on it, and among keys with the keysym on the same level
// the lowest keycode wins. A keysym found only in another group, or above the eighth level, gives
// none.
std::optional<std::uint32_t> KeyboardLayout::keycodeGiving(std::uint32_t keysym) const {
    const xkb_keycode_t first = xkb_keymap_min_keycode(m_keymap.get());
    const xkb_keycode_t last = xkb_keymap_max_keycode(m_keymap.get());
    // Lowest level first, so that a keysym on a key's first level wins over the same keysym
    // shifted onto another key.
    for (std::uint32_t level = 0; level < 8; ++level) {
        for (xkb_keycode_t key = first; key <= last; ++key) {
            const std::uint32_t group = groupOn(key);
            // Keys differ in their number of levels, so this skips one key and not the rest of the
            // pass.
            if (level >= xkb_keymap_num_levels_for_key(m_keymap.get(), key, group)) {
                continue;
            }
            const xkb_keysym_t* syms = nullptr;
            const int count =
                xkb_keymap_key_get_syms_by_level(m_keymap.get(), key, group, level, &syms);
            for (int i = 0; i < count; ++i) {
                if (syms[i] == keysym) {
                    return key;
                }
            }
        }
    }
    return std::nullopt;
}

KeyboardLayoutCache::KeyboardLayoutCache(xcb_connection_t* connection) : m_connection(connection) {
    if (m_connection == nullptr || xcb_connection_has_error(m_connection) != 0) {
        return;
    }
    std::uint8_t firstEvent = 0;
    if (xkb_x11_setup_xkb_extension(
            m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr) == 0) {
        return;
    }
    // Stored only after the setup succeeded. The server assigns this number when it runs, and all
    // XKB events share it, which is why handle() compares against it and then looks at the kind.
    m_xkbEvent = firstEvent;
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    // Every detail of the three (selectAll), so no detail mask is sent or needed.
    xcb_xkb_select_events(m_connection, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, 0, 0, nullptr);
    // The selection request has no reply to wait for, so without a flush it could stay in the
    // output buffer and changes would go unreported.
    xcb_flush(m_connection);
}

// Builds the layout on demand. A failed attempt is not remembered, so the next call tries again.
// The pointer leads into the cache and must not be kept across handle(), which may drop the
// layout.
const KeyboardLayout* KeyboardLayoutCache::layout() {
    if (!m_layout) {
        m_layout = m_connection != nullptr ? KeyboardLayout::fromServer(m_connection)
                                           : KeyboardLayout::fromDefaults();
    }
    return m_layout ? &*m_layout : nullptr;
}

void KeyboardLayoutCache::handle(const xcb_generic_event_t& event) {
    // The top bit marks events sent by another client with SendEvent; it is removed so that the
    // type compares equal either way.
    const std::uint8_t type = event.response_type & 0x7F;
    if (type == XCB_MAPPING_NOTIFY) {
        m_layout.reset();
        return;
    }
    if (m_xkbEvent == 0 || type != m_xkbEvent) {
        return;
    }
    // Every XKB event has its own kind in the second byte.
    switch (event.pad0) {
        case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        case XCB_XKB_MAP_NOTIFY:
            m_layout.reset();
            break;
        case XCB_XKB_STATE_NOTIFY:
            // With no layout cached there is nothing to update: the next fromServer() reads the
            // current group itself.
            if (m_layout) {
                const auto& state = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
                m_layout->setGroup(state.group);
            }
            break;
        default:
            break;
    }
}

}  // namespace orvane::x11
