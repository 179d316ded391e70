// X11KeyRegistrar.h: shortcuts as key grabs on the root window of an X display.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>
#include <vector>

#include "WindowSystem/HotKeyRegistrar.h"
#include "WindowSystem/x11/XConnection.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// The key registrar of an X11 desktop, on a connection of its own. A shortcut is a passive grab
// of its key (the one X keycode of its physical key, from KeyCodes, whatever the keyboard layouts
// and groups put on it) with its modifiers (KeyCodes::xModifiers) on the root window, grabbed
// also with CapsLock, with NumLock and with both, so that neither lock stops it from firing. A
// layout switch leaves the grabs as they are. A grab another client holds is refused with
// BadAccess, which is `alreadyInUse`; another X error is `failed` with its error code; a key the
// table lacks, or one outside the server's keycodes, `failed` with BadValue, as the server
// refuses such a keycode; a broken connection makes every grab `failed` with the connection's
// xcb error, negated so that it is told from the server's codes.
//
// Presses are read by handleEvents(), which the application calls on the main thread when
// fileDescriptor() becomes readable. xcb may read events off the socket while it waits for a
// reply (in registerBindings()), so the application calls handleEvents() also before its event
// loop waits (Qt: QAbstractEventDispatcher::aboutToBlock).
class X11KeyRegistrar final : public HotKeyRegistrar {
public:
    // Opens its own connection to `displayName` (empty: $DISPLAY).
    [[nodiscard]] static std::expected<std::unique_ptr<X11KeyRegistrar>, SystemError> open(
        std::string_view displayName = {});
    explicit X11KeyRegistrar(XConnection connection);
    // Releases every grab.
    ~X11KeyRegistrar() override;
    X11KeyRegistrar(const X11KeyRegistrar&) = delete;
    X11KeyRegistrar& operator=(const X11KeyRegistrar&) = delete;

    [[nodiscard]] int fileDescriptor() const { return m_connection.fileDescriptor(); }
    // Delivers every press waiting and follows keyboard-mapping changes (for where NumLock is).
    // Never blocks.
    void handleEvents();

private:
    struct Grab {
        KeyCombination keys;
        xcb_keycode_t keycode = 0;
        std::uint16_t modifiers = 0;
        // The lock masks grabbed with it, kept so that a later keyboard-mapping change does
        // not leave grabs behind.
        std::vector<std::uint16_t> locks;
    };
    struct SymbolsDeleter {
        void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
    };

    std::optional<std::int32_t> unavailable() override;
    std::expected<void, KeyRegistrationError> grab(const KeyCombination& keys) override;
    void release(const KeyCombination& keys) override;

    void readNumLock();
    [[nodiscard]] std::vector<std::uint16_t> lockVariants() const;
    void ungrab(const Grab& grab);
    void dispatch(const xcb_key_press_event_t& press);

    XConnection m_connection;
    std::unique_ptr<xcb_key_symbols_t, SymbolsDeleter> m_symbols;
    std::uint16_t m_numLock = 0;
    std::vector<Grab> m_grabs;
};

}  // namespace orvane::x11
