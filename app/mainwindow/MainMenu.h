// MainMenu.h: the main window's menu bar.
#pragma once

#include <functional>

class QMenuBar;
class QWidget;

namespace orvane {

// The menu bar of the main window, its texts in the interface language:
//   "Orvane": About Orvane, Check for Updates…, Settings… (Ctrl+,), Export Layouts…, Import
//   Layouts…, Quit Orvane (Ctrl+Q);
//   Edit: Undo, Redo, Cut, Copy, Paste, Select All, on the text field that has the focus (with
//   the desktop's keys for them, which the field itself already answers);
//   Window: Minimize, Close (Ctrl+W).
// Hiding an application and showing all of them are not something a Linux desktop does; the
// menu has no such items. The window's menu shortcuts work whenever it has the focus.
namespace MainMenu {

struct Actions {
    std::function<void()> about;
    std::function<void()> checkForUpdates;
    std::function<void()> settings;
    std::function<void()> quit;
};

// What the export and import items do (LayoutTransfer).
struct Transfer {
    std::function<void()> exportLayouts;
    std::function<void()> importLayouts;
};

// The menu bar for `window`, which its Window items act on. REQUIRES: `window` is a window.
[[nodiscard]] QMenuBar* make(const Actions& actions, const Transfer& transfer, QWidget& window);

}  // namespace MainMenu

}  // namespace orvane
