// OverlayPanel.h: the window the grid overlay shows over one display, and its keyboard grab.
#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/KeyCombination.h"

class QKeyEvent;

namespace orvane {

// A key pressed on the overlay: its virtual key code (123 left, 124 right, 125 down, 126 up,
// 36 Return, 76 keypad Enter, 53 Escape, …) and the modifiers held.
struct OverlayKey {
    std::uint16_t keyCode = 0;
    KeyCombination::Modifiers modifiers;
    friend bool operator==(const OverlayKey&, const OverlayKey&) = default;
};

// A frameless window above every other, outside the window manager's care (override-redirect):
// it never becomes the active window, so the application in front stays in front, and it stands
// on every desktop. It has no taskbar entry and no shadow. While it holds the keyboard (an active
// grab of the X keyboard) every key press comes to it and goes first to the key handler; a key
// the handler leaves is ignored. The grab ends when the panel is hidden or destroyed, and with
// the process, so the keyboard always comes back. Main thread only.
//
// A `managed` panel is a window the window manager manages instead (a utility window kept
// above), for a desktop that gives the keyboard to no other (KWin with Xwayland): taking the
// keyboard first asks for it to be the active window, then grabs.
class OverlayPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverlayPanel)

public:
    // True when the key was handled.
    using KeyHandler = std::function<bool(const OverlayKey&)>;

    // `translucent`: the window has an alpha channel, for a desktop whose compositor blends it
    // over what lies below; otherwise the panel's content paints every pixel itself.
    OverlayPanel(KeyHandler keyHandler, bool translucent, bool managed, QWidget* parent = nullptr);
    ~OverlayPanel() override;

    // Takes the keyboard. Another client may hold it for a moment (the shortcut that opened the
    // overlay is grabbed until its key is released), so a refused grab is asked for again every
    // 10 ms for up to 3 seconds.
    void takeKeyboard();
    // Gives the keyboard back; nothing when the panel does not hold it.
    void giveBackKeyboard();
    // Whether the X server granted the grab (offscreen: whether it was asked for).
    [[nodiscard]] bool holdsKeyboard() const { return m_holdsKeyboard; }

    // The key of a key press; none for a key that has no virtual key code.
    [[nodiscard]] static std::optional<OverlayKey> key(const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tryGrab();

    KeyHandler m_keyHandler;
    QTimer m_retry;
    std::chrono::steady_clock::time_point m_giveUpAt;
    // When a managed panel last asked to be the active window.
    std::chrono::steady_clock::time_point m_askedAt;
    bool m_managed = false;
    bool m_wantsKeyboard = false;
    bool m_holdsKeyboard = false;
};

}  // namespace orvane
