// ReturnPresses.cpp: Return becomes Space on buttons.
#include "app/components/ReturnPresses.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

namespace orvane {

namespace {

// Replaces Return events on enabled buttons with Space events of the same type. The Space sent
// from eventFilter may pass through the filter again, but isReturn rejects it, so it cannot loop.
// Shift+Return is left alone.
bool isReturn(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

bool ReturnPresses::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!button || !button->isEnabled() || !isReturn(key)) {
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        event->accept();  // the button takes Return, not a shortcut of its window
        return true;
    }
    // Repeats of a held Return are swallowed, so they don't reach the button as further Space
    // events.
    if (key.isAutoRepeat()) {
        return true;
    }
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(button, &space);
    return true;
}

}  // namespace orvane
