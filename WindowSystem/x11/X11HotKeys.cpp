// X11HotKeys.cpp: grabbing keys with their lock variants and dispatching their presses.
#include "WindowSystem/x11/X11HotKeys.h"

#include <algorithm>
#include <cstdlib>
#include <ranges>

#include "WindowSystem/KeyCodes.h"

namespace orvane::x11 {
namespace {

constexpr std::uint32_t numLockKeysym = 0xff7f;

// Bits other than these four are dropped, so two requests that differ only in such bits become the
// same grab, and registerHotKey() refuses the second. For example, cmdKey | shiftKey becomes xMod4
// | xShift.
std::uint16_t xMask(std::uint32_t carbon) {
    std::uint16_t mask = 0;
    const std::pair<std::uint32_t, std::uint16_t> bits[] = {
        {HotKeyModifier::controlKey, KeyCodes::xControl},
        {HotKeyModifier::optionKey, KeyCodes::xMod1},
        {HotKeyModifier::shiftKey, KeyCodes::xShift},
        {HotKeyModifier::cmdKey, KeyCodes::xMod4},
    };
    for (const auto& [c, x] : bits) {
        if (carbon & c) {
            mask = static_cast<std::uint16_t>(mask | x);
        }
    }
    return mask;
}

}  // namespace

std::expected<std::unique_ptr<X11HotKeys>, SystemError> X11HotKeys::open(
    std::string_view displayName) {
    auto connection = XConnection::open(displayName);
    if (!connection) {
        return std::unexpected(connection.error());
    }
    return std::make_unique<X11HotKeys>(std::move(*connection));
}

// `m_symbols` is built from the member, since the parameter has been moved from by then. This
// needs `m_connection` to be declared first, which also means the symbols are freed before the
// connection goes.
X11HotKeys::X11HotKeys(XConnection connection)
    : m_connection(std::move(connection)), m_symbols(xcb_key_symbols_alloc(m_connection.get())) {
    readNumLock();
}

X11HotKeys::~X11HotKeys() {
    for (const Grab& grab : m_grabs) {
        ungrab(grab);
    }
    m_connection.flush();
}

// Leaves `m_numLock` at 0 when no modifier carries the key or a lookup fails; lockVariants() and
// dispatch() then take only CapsLock into account.
void X11HotKeys::readNumLock() {
    // NumLock is whichever modifier the keyboard's Num_Lock key is mapped to (usually Mod2).
    m_numLock = 0;
    if (!m_symbols) {
        return;
    }
    // One symbol may sit on several keys, so this is a list of keycodes, ended by 0.
    Reply<xcb_keycode_t> numLock(xcb_key_symbols_get_keycode(m_symbols.get(), numLockKeysym));
    Reply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(
        m_connection.get(), xcb_get_modifier_mapping(m_connection.get()), nullptr));
    if (!numLock || !mapping) {
        return;
    }
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The reply is a table of eight rows, Shift, Lock, Control and Mod1 to Mod5, with
    // `perModifier` keycodes each. With 4 per row, a match at index 16 is in row 4, and 1 << 4 is
    // 0x10, Mod2's mask.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            // A 0 in the table is an unused slot and is skipped.
            for (const xcb_keycode_t* n = numLock.get(); code != 0 && *n != 0; ++n) {
                if (*n == code) {
                    m_numLock = static_cast<std::uint16_t>(1 << modifier);
                    return;
                }
            }
        }
    }
}

// A passive grab fires only when the modifier state matches exactly, so each state of the locks
// needs its own grab. With CapsLock at 0x02 and NumLock at 0x10, the masks are 0, 0x02, 0x10 and
// 0x12.
std::vector<std::uint16_t> X11HotKeys::lockVariants() const {
    std::vector<std::uint16_t> variants{0, KeyCodes::xLock};
    if (m_numLock != 0) {
        variants.push_back(m_numLock);
        variants.push_back(static_cast<std::uint16_t>(m_numLock | KeyCodes::xLock));
    }
    return variants;
}

// Only queues the requests; the callers flush.
void X11HotKeys::ungrab(const Grab& grab) {
    for (std::uint16_t lock : grab.locks) {
        xcb_ungrab_key(m_connection.get(), grab.keycode, m_connection.root(),
                       static_cast<std::uint16_t>(grab.modifiers | lock));
    }
}

std::expected<EventHandlerRef, std::int32_t> X11HotKeys::installHandler(Handler handler) {
    // Refused here, so that dispatch() can call every stored handler without a test.
    if (!handler) {
        return std::unexpected(HotKeyStatus::paramErr);
    }
    if (m_connection.hasError()) {
        return std::unexpected(HotKeyStatus::eventInternalErr);
    }
    // Handlers and hot keys draw their references from the same counter, which starts at 1, so
    // within one object a handler and a hot key do not share a number until it wraps.
    const EventHandlerRef ref = m_nextRef++;
    m_handlers.emplace_back(ref, std::move(handler));
    return ref;
}

std::int32_t X11HotKeys::removeHandler(EventHandlerRef handler) {
    const auto erased =
        std::erase_if(m_handlers, [&](const auto& entry) { return entry.first == handler; });
    return erased > 0 ? HotKeyStatus::noErr : HotKeyStatus::paramErr;
}

std::expected<HotKeyRef, std::int32_t> X11HotKeys::registerHotKey(std::uint32_t keyCode,
                                                                  std::uint32_t modifiers,
                                                                  HotKeyID id) {
    if (m_connection.hasError()) {
        return std::unexpected(HotKeyStatus::eventInternalErr);
    }
    // The range is tested before the cast, which would otherwise cut 0x10000 down to 0 and grab a
    // different key.
    const auto keycode =
        keyCode <= 0xFFFF ? KeyCodes::xKeycode(static_cast<std::uint16_t>(keyCode)) : std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(m_connection.get());
    if (!keycode || *keycode < setup->min_keycode || *keycode > setup->max_keycode) {
        return std::unexpected(HotKeyStatus::paramErr);
    }
    // The key itself, by position, whatever symbols the keyboard layouts put on it: a layout
    // switch moves no hot key, and two keys that share a symbol in some group stay apart.
    Grab grab;
    grab.id = id;
    grab.modifiers = xMask(modifiers);
    grab.keycode = *keycode;
    // X lets a client grab a combination it holds already; as a hot key that is a clash.
    for (const Grab& held : m_grabs) {
        if (held.modifiers == grab.modifiers && held.keycode == grab.keycode) {
            return std::unexpected(HotKeyStatus::eventHotKeyExistsErr);
        }
    }

    grab.locks = lockVariants();
    std::vector<xcb_void_cookie_t> cookies;
    // All grabs are sent before any is checked, so that the variants share one wait for the server
    // instead of taking one each.
    for (std::uint16_t lock : grab.locks) {
        cookies.push_back(xcb_grab_key_checked(m_connection.get(), 1, m_connection.root(),
                                               static_cast<std::uint16_t>(grab.modifiers | lock),
                                               grab.keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    }
    std::int32_t status = HotKeyStatus::noErr;
    // Every cookie is checked, even after a failure, so that no error is left to turn up in the
    // event queue. A clash outranks other errors: whichever order they come in, XCB_ACCESS on one
    // variant makes the result eventHotKeyExistsErr.
    for (xcb_void_cookie_t cookie : cookies) {
        Reply<xcb_generic_error_t> error(xcb_request_check(m_connection.get(), cookie));
        if (error && status != HotKeyStatus::eventHotKeyExistsErr) {
            status = error->error_code == XCB_ACCESS ? HotKeyStatus::eventHotKeyExistsErr
                                                     : static_cast<std::int32_t>(error->error_code);
        }
    }
    // All variants or none: a hot key that worked only in some lock states is not kept.
    if (status != HotKeyStatus::noErr) {
        // Releasing every variant also releases the ones that were granted; X ignores the rest.
        ungrab(grab);
        m_connection.flush();
        return std::unexpected(status);
    }
    grab.ref = m_nextRef++;
    m_grabs.push_back(grab);
    return grab.ref;
}

std::int32_t X11HotKeys::unregisterHotKey(HotKeyRef hotKey) {
    const auto found =
        std::ranges::find_if(m_grabs, [&](const Grab& grab) { return grab.ref == hotKey; });
    if (found == m_grabs.end()) {
        return HotKeyStatus::paramErr;
    }
    // Released before the erase, which would invalidate `found`.
    ungrab(*found);
    m_connection.flush();
    m_grabs.erase(found);
    return HotKeyStatus::noErr;
}

void X11HotKeys::dispatch(const xcb_key_press_event_t& press) {
    // The locks and the pointer buttons (bits 8 to 12) take no part in the match.
    const auto held =
        static_cast<std::uint16_t>(press.state & 0xFF & ~KeyCodes::xLock & ~m_numLock);
    // The first match is the only one, since registerHotKey() refuses a combination that is
    // already held.
    const auto grab = std::ranges::find_if(
        m_grabs, [&](const Grab& g) { return g.modifiers == held && g.keycode == press.detail; });
    if (grab == m_grabs.end()) {
        return;
    }
    const HotKeyEvent event{grab->id};
    // Handlers installed last go first; a copy, so that a handler may install or remove others.
    const auto handlers = m_handlers;
    for (const auto& [ref, handler] : std::views::reverse(handlers)) {
        // eventNotHandledErr passes the press on to the next older handler; any other result, an
        // error included, ends the round.
        if (handler(event) != HotKeyStatus::eventNotHandledErr) {
            break;
        }
    }
}

void X11HotKeys::handleEvents() {
    // Runs until xcb has no event left, including those it queued while waiting for replies, for
    // which the socket no longer becomes readable.
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection.get())}) {
        switch (event->response_type & 0x7F) {
            case XCB_KEY_PRESS:
                dispatch(*reinterpret_cast<const xcb_key_press_event_t*>(event.get()));
                break;
            case XCB_MAPPING_NOTIFY:
                // The grabs are on keys, not symbols, and stay; only NumLock may have moved.
                xcb_refresh_keyboard_mapping(
                    m_symbols.get(), reinterpret_cast<xcb_mapping_notify_event_t*>(event.get()));
                // Comes after the refresh, because it looks up Num_Lock's keycodes in `m_symbols`.
                readNumLock();
                break;
            default:
                break;
        }
    }
}

}  // namespace orvane::x11
