// ReturnPresses.h: Return and keypad Enter press the focused button, as Space does.
#pragma once

#include <QObject>

namespace orvane {

// Installed on the application, it hands Return and keypad Enter, without other modifiers, on
// an enabled button (every row, push, tool and footer button and switch) to the button as a
// Space press and release, so each button reacts exactly as it does to Space: a click, a toggle,
// its menu. Outside a dialog Qt gives Return to no button at all. A button that has the focus
// also keeps Return from a window's shortcuts (the welcome page's Done). Main thread only.
//
//   ReturnPresses presses;
//   QApplication::instance()->installEventFilter(&presses);
class ReturnPresses final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReturnPresses)

public:
    explicit ReturnPresses(QObject* parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvane
