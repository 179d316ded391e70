// OverlayPanel.cpp: the overlay window's flags, keys and keyboard grab.
#include "app/overlay/OverlayPanel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include "app/texts/KeyNames.h"

namespace orvane {

OverlayPanel::OverlayPanel(KeyHandler keyHandler, bool translucent, bool managed, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                          (managed ? Qt::WindowFlags() : Qt::X11BypassWindowManagerHint) |
                          Qt::NoDropShadowWindowHint),
      m_keyHandler(std::move(keyHandler)),
      m_managed(managed) {
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11NetWmWindowTypeUtility);
    setFocusPolicy(Qt::StrongFocus);
    m_retry.setInterval(10);
    connect(&m_retry, &QTimer::timeout, this, &OverlayPanel::tryGrab);
}

OverlayPanel::~OverlayPanel() {
    giveBackKeyboard();
}

void OverlayPanel::takeKeyboard() {
    m_wantsKeyboard = true;
    // A managed panel has the keyboard once the window manager makes it the active window.
    m_askedAt = std::chrono::steady_clock::now();
    if (m_managed) {
        activateWindow();
    }
    m_giveUpAt = m_askedAt + std::chrono::seconds(3);
    // Qt sends the keys to the grabbing widget whichever window has the focus.
    grabKeyboard();
    tryGrab();
}

void OverlayPanel::tryGrab() {
    const auto now = std::chrono::steady_clock::now();
    // A window manager may pass over an activation asked for while it was still taking the
    // panel in (KWin does, now and then): a managed panel asks again until it is active.
    const bool waitsForActivation = m_managed && m_wantsKeyboard && !isActiveWindow();
    if (waitsForActivation && now - m_askedAt >= std::chrono::milliseconds(200)) {
        m_askedAt = now;
        activateWindow();
    }
    if (!m_wantsKeyboard || (m_holdsKeyboard && !waitsForActivation)) {
        m_retry.stop();
        return;
    }
    if (!m_holdsKeyboard) {
        QWindow* window = windowHandle();
        if (QGuiApplication::platformName() != QLatin1StringView("xcb")) {
            m_holdsKeyboard = true;
        } else if (window && window->isExposed()) {
            m_holdsKeyboard = window->setKeyboardGrabEnabled(true);
        }
    }
    if ((m_holdsKeyboard && !waitsForActivation) || now >= m_giveUpAt) {
        m_retry.stop();
    } else if (!m_retry.isActive()) {
        m_retry.start();
    }
}

void OverlayPanel::giveBackKeyboard() {
    m_retry.stop();
    if (!m_wantsKeyboard) {
        return;
    }
    m_wantsKeyboard = false;
    releaseKeyboard();
    if (m_holdsKeyboard && windowHandle()) {
        windowHandle()->setKeyboardGrabEnabled(false);
    }
    m_holdsKeyboard = false;
}

std::optional<OverlayKey> OverlayPanel::key(const QKeyEvent& event) {
    const KeyCombination::Modifiers modifiers = KeyNames::modifiers(event.modifiers());
    // The overlay's own keys by what they do, whatever the keyboard layout.
    switch (event.key()) {
        case Qt::Key_Left:
            return OverlayKey{123, modifiers};
        case Qt::Key_Right:
            return OverlayKey{124, modifiers};
        case Qt::Key_Down:
            return OverlayKey{125, modifiers};
        case Qt::Key_Up:
            return OverlayKey{126, modifiers};
        case Qt::Key_Return:
            return OverlayKey{36, modifiers};
        case Qt::Key_Enter:
            return OverlayKey{76, modifiers};
        case Qt::Key_Escape:
            return OverlayKey{53, modifiers};
        default:
            break;
    }
    if (const std::optional<std::uint16_t> code = KeyNames::keyCode(event)) {
        return OverlayKey{*code, modifiers};
    }
    return std::nullopt;
}

void OverlayPanel::keyPressEvent(QKeyEvent* event) {
    const std::optional<OverlayKey> pressed = key(*event);
    if (pressed && m_keyHandler && m_keyHandler(*pressed)) {
        event->accept();
        return;
    }
    event->ignore();
}

void OverlayPanel::hideEvent(QHideEvent* event) {
    giveBackKeyboard();
    QWidget::hideEvent(event);
}

}  // namespace orvane
