// TrayMenu.cpp: matching key presses against the actions' shortcuts while the menu is open.
#include "app/panel/TrayMenu.h"

#include <QKeyEvent>

namespace orvane {

TrayMenu::TrayMenu(QWidget* parent) : QMenu(parent) {}

QAction* TrayMenu::actionFor(const QKeySequence& keys) const {
    if (keys.isEmpty()) {
        return nullptr;
    }
    for (QAction* action : actions()) {
        if (action->isEnabled() && action->isVisible() && action->shortcut() == keys) {
            return action;
        }
    }
    return nullptr;
}

void TrayMenu::keyPressEvent(QKeyEvent* event) {
    // Keypad and group-switch flags are not part of a shortcut; the key and its modifiers are.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (QAction* action =
            actionFor(QKeySequence(QKeyCombination(modifiers, Qt::Key(event->key()))))) {
        event->accept();
        close();
        action->trigger();
        return;
    }
    QMenu::keyPressEvent(event);
}

}  // namespace orvane
