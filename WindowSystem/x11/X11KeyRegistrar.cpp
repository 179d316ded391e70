// X11KeyRegistrar.cpp: grabbing keys with their lock variants and dispatching their presses.
#include "WindowSystem/x11/X11KeyRegistrar.h"

#include <algorithm>

#include "WindowSystem/KeyCodes.h"

namespace orvane::x11 {
namespace {

constexpr std::uint32_t numLockKeysym = 0xff7f;

}  // namespace

std::expected<std::unique_ptr<X11KeyRegistrar>, SystemError> X11KeyRegistrar::open(
    std::string_view displayName) {
    auto connection = XConnection::open(displayName);
    if (!connection) {
        return std::unexpected(connection.error());
    }
    return std::make_unique<X11KeyRegistrar>(std::move(*connection));
}

X11KeyRegistrar::X11KeyRegistrar(XConnection connection)
    : m_connection(std::move(connection)), m_symbols(xcb_key_symbols_alloc(m_connection.get())) {
    readNumLock();
}

X11KeyRegistrar::~X11KeyRegistrar() {
    releaseAll();
}

void X11KeyRegistrar::readNumLock() {
    // NumLock is whichever modifier the keyboard's Num_Lock key is mapped to (usually Mod2).
    m_numLock = 0;
    if (!m_symbols) {
        return;
    }
    Reply<xcb_keycode_t> numLock(xcb_key_symbols_get_keycode(m_symbols.get(), numLockKeysym));
    Reply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(
        m_connection.get(), xcb_get_modifier_mapping(m_connection.get()), nullptr));
    if (!numLock || !mapping) {
        return;
    }
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            for (const xcb_keycode_t* n = numLock.get(); code != 0 && *n != 0; ++n) {
                if (*n == code) {
                    m_numLock = static_cast<std::uint16_t>(1 << modifier);
                    return;
                }
            }
        }
    }
}

std::vector<std::uint16_t> X11KeyRegistrar::lockVariants() const {
    std::vector<std::uint16_t> variants{0, KeyCodes::xLock};
    if (m_numLock != 0) {
        variants.push_back(m_numLock);
        variants.push_back(static_cast<std::uint16_t>(m_numLock | KeyCodes::xLock));
    }
    return variants;
}

void X11KeyRegistrar::ungrab(const Grab& grab) {
    for (std::uint16_t lock : grab.locks) {
        xcb_ungrab_key(m_connection.get(), grab.keycode, m_connection.root(),
                       static_cast<std::uint16_t>(grab.modifiers | lock));
    }
}

std::optional<std::int32_t> X11KeyRegistrar::unavailable() {
    if (const int error = xcb_connection_has_error(m_connection.get()); error != 0) {
        return -error;
    }
    return std::nullopt;
}

std::expected<void, KeyRegistrationError> X11KeyRegistrar::grab(const KeyCombination& keys) {
    const auto keycode = KeyCodes::xKeycode(keys.keyCode);
    const xcb_setup_t* setup = xcb_get_setup(m_connection.get());
    if (!keycode || *keycode < setup->min_keycode || *keycode > setup->max_keycode) {
        return std::unexpected(KeyRegistrationError::failed(XCB_VALUE));
    }
    // The key itself, by position, whatever symbols the keyboard layouts put on it: a layout
    // switch moves no shortcut, and two keys that share a symbol in some group stay apart.
    Grab grab;
    grab.keys = keys;
    grab.modifiers = KeyCodes::xModifiers(keys.modifiers);
    grab.keycode = *keycode;
    // X lets a client grab a combination it holds already; as a shortcut that is a clash.
    if (std::ranges::any_of(m_grabs, [&](const Grab& held) {
            return held.modifiers == grab.modifiers && held.keycode == grab.keycode;
        })) {
        return std::unexpected(KeyRegistrationError::alreadyInUse());
    }
    grab.locks = lockVariants();
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t lock : grab.locks) {
        cookies.push_back(xcb_grab_key_checked(m_connection.get(), 1, m_connection.root(),
                                               static_cast<std::uint16_t>(grab.modifiers | lock),
                                               grab.keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    }
    std::optional<KeyRegistrationError> refusal;
    for (xcb_void_cookie_t cookie : cookies) {
        Reply<xcb_generic_error_t> error(xcb_request_check(m_connection.get(), cookie));
        if (error && refusal != KeyRegistrationError::alreadyInUse()) {
            refusal = error->error_code == XCB_ACCESS
                          ? KeyRegistrationError::alreadyInUse()
                          : KeyRegistrationError::failed(error->error_code);
        }
    }
    if (refusal) {
        // Releasing every variant also releases the ones that were granted; X ignores the rest.
        ungrab(grab);
        m_connection.flush();
        return std::unexpected(*refusal);
    }
    m_grabs.push_back(grab);
    return {};
}

void X11KeyRegistrar::release(const KeyCombination& keys) {
    const auto found = std::ranges::find(m_grabs, keys, &Grab::keys);
    if (found == m_grabs.end()) {
        return;
    }
    ungrab(*found);
    m_connection.flush();
    m_grabs.erase(found);
}

void X11KeyRegistrar::dispatch(const xcb_key_press_event_t& press) {
    // The locks and the pointer buttons (bits 8 to 12) take no part in the match.
    const auto held =
        static_cast<std::uint16_t>(press.state & 0xFF & ~KeyCodes::xLock & ~m_numLock);
    const auto grab = std::ranges::find_if(
        m_grabs, [&](const Grab& g) { return g.modifiers == held && g.keycode == press.detail; });
    if (grab == m_grabs.end()) {
        return;
    }
    // A copy: the press may re-register, which releases the grab.
    const KeyCombination keys = grab->keys;
    pressed(keys);
}

void X11KeyRegistrar::handleEvents() {
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection.get())}) {
        switch (event->response_type & 0x7F) {
            case XCB_KEY_PRESS:
                dispatch(*reinterpret_cast<const xcb_key_press_event_t*>(event.get()));
                break;
            case XCB_MAPPING_NOTIFY:
                // The grabs are on keys, not symbols, and stay; only NumLock may have moved.
                xcb_refresh_keyboard_mapping(
                    m_symbols.get(), reinterpret_cast<xcb_mapping_notify_event_t*>(event.get()));
                readNumLock();
                break;
            default:
                break;
        }
    }
}

}  // namespace orvane::x11
