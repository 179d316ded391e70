// TrayMenu.h: the tray icon's context menu, whose shortcuts work while it is open.
#pragma once

#include <QMenu>

namespace orvane {

// A menu whose actions' shortcuts (Ctrl+, for Settings, Ctrl+Q for Quit) trigger while it is
// open. An open menu takes the keyboard, and a menu of a tray icon belongs to no window whose
// shortcuts could be live, so the shortcuts it shows would otherwise do nothing: a key press
// that matches an enabled action's shortcut closes the menu and triggers the action.
class TrayMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayMenu)

public:
    explicit TrayMenu(QWidget* parent = nullptr);

    // The enabled action whose shortcut is `keys`; nullptr when there is none.
    [[nodiscard]] QAction* actionFor(const QKeySequence& keys) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orvane
