// FocusPassing.cpp: the walk along the tab chain.
#include "app/components/FocusPassing.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace orvane {

namespace {

// Moves the focus off a control to the first one after it in the tab chain that is visible,
// enabled, reachable by Tab, in the same window and not a text field. If none is found, the window
// itself takes it.
bool isTextField(const QWidget& widget) {
    return qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget);
}

}  // namespace

void passFocusOn(QWidget& leaving) {
    if (!leaving.hasFocus()) {
        return;
    }
    QWidget* window = leaving.window();
    // The chain is a ring, so meeting `leaving` again ends the search.
    for (QWidget* next = leaving.nextInFocusChain(); next && next != &leaving;
         next = next->nextInFocusChain()) {
        if (next->window() == window && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() &&
            next->isEnabled() && !isTextField(*next)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    window->setFocus(Qt::OtherFocusReason);
}

}  // namespace orvane
