// FocusPassing.h: where the focus goes when the control that has it hides or turns off.
#pragma once

class QWidget;

namespace orvane {

// When `leaving` has the focus, gives it to the next control in its window's tab chain that can
// take it and is not a text field, so that the next key neither edits nor replaces what a field
// holds (Qt would give it to the very next control, a field then with all its text selected);
// with no such control, to the window. Call it before `leaving` hides or is disabled; it does
// nothing when `leaving` has no focus.
void passFocusOn(QWidget& leaving);

}  // namespace orvane
