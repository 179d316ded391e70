// X11HotKeys.h: hot keys as key grabs on the root window of an X display.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "WindowSystem/HotKeyEvents.h"
#include "WindowSystem/x11/XConnection.h"
#include "model/SystemError.h"

namespace orvane::x11 {

// HotKeyEvents on X11, on a connection of its own. A hot key is a passive grab of its key (the
// one X keycode of its physical key, from KeyCodes, whatever the keyboard layouts and groups put
// on it) with its modifiers (command = Mod4, option = Mod1, control, shift) on the root window,
// grabbed also with CapsLock, with NumLock and with both, so that neither lock stops it from
// firing. A layout switch leaves the grabs as they are. A grab another client holds is refused
// with BadAccess and reported as eventHotKeyExistsErr, and so is a second registration of a
// combination this layer holds; another X error as its error code (a positive status); a key
// code the table lacks, or one outside the server's keycodes, as paramErr; a broken connection
// as eventInternalErr.
//
// Presses are read by handleEvents(), which the application calls on the main thread when
// fileDescriptor() becomes readable. xcb may read events off the socket while it waits for a
// reply (in registerHotKey()), so the application calls handleEvents() also before its event
// loop waits (Qt: QAbstractEventDispatcher::aboutToBlock).
class X11HotKeys final : public HotKeyEvents {
public:
    // Opens its own connection to `displayName` (empty: $DISPLAY).
    [[nodiscard]] static std::expected<std::unique_ptr<X11HotKeys>, SystemError> open(
        std::string_view displayName = {});
    explicit X11HotKeys(XConnection connection);
    // Releases every grab.
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    [[nodiscard]] int fileDescriptor() const { return m_connection.fileDescriptor(); }
    // Delivers every press waiting to the handlers and follows keyboard-mapping changes (for
    // where NumLock is). Never blocks.
    void handleEvents();

    [[nodiscard]] std::expected<EventHandlerRef, std::int32_t> installHandler(
        Handler handler) override;
    std::int32_t removeHandler(EventHandlerRef handler) override;
    [[nodiscard]] std::expected<HotKeyRef, std::int32_t> registerHotKey(std::uint32_t keyCode,
                                                                        std::uint32_t modifiers,
                                                                        HotKeyID id) override;
    std::int32_t unregisterHotKey(HotKeyRef hotKey) override;

private:
    struct Grab {
        HotKeyRef ref = 0;
        HotKeyID id;
        xcb_keycode_t keycode = 0;
        std::uint16_t modifiers = 0;
        // The lock masks grabbed with it, kept so that a later keyboard-mapping change does
        // not leave grabs behind.
        std::vector<std::uint16_t> locks;
    };
    struct SymbolsDeleter {
        void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
    };

    void readNumLock();
    [[nodiscard]] std::vector<std::uint16_t> lockVariants() const;
    void ungrab(const Grab& grab);
    void dispatch(const xcb_key_press_event_t& press);

    XConnection m_connection;
    std::unique_ptr<xcb_key_symbols_t, SymbolsDeleter> m_symbols;
    std::uint16_t m_numLock = 0;
    std::vector<std::pair<EventHandlerRef, Handler>> m_handlers;
    std::vector<Grab> m_grabs;
    std::uint32_t m_nextRef = 1;
};

}  // namespace orvane::x11
