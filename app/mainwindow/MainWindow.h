// MainWindow.h: the one main window: made when it is first asked for, released when closed.
#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

#include "WindowSystem/x11/Withdrawal.h"
#include "app/logic/AppState.h"
#include "app/mainwindow/MainMenu.h"
#include "app/mainwindow/MainView.h"
#include "app/mainwindow/PostedOnce.h"
#include "app/settings/SettingsView.h"

namespace orvane {

// Owns the main window while it exists. The window is an ordinary top-level window titled
// "Orvane", so the desktop's taskbar lists Orvane exactly while it is open; closing it commits
// a pending rename and releases the window and everything on it, and the next open() builds a
// new one. Its frame is saved after it moves or is resized; once the window manager has framed
// a new window, a frame reaching out of the screen is fitted into it. Main thread only.
// REQUIRES: the services outlive this object.
class MainWindow final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(SettingsServices services, QObject* parent = nullptr);
    ~MainWindow() override;

    // Shows the window at the state's section: built, placed and checked for the mover shortcut
    // when there is none; brought back from a minimised state otherwise; then raised and
    // activated. The caller sets the section first.
    void open();

    // The window while it exists; nullptr otherwise.
    [[nodiscard]] MainView* view() const { return qobject_cast<MainView*>(m_window.data()); }
    // The content height the window was placed with; 0 before the first placement.
    [[nodiscard]] int contentHeight() const { return m_contentHeight; }

    // While the grid overlay shows, the window is invisible and lets clicks through. Over a
    // translucent overlay (a compositor runs) it is made transparent. Otherwise a transparent
    // window would still show, in the overlay's picture of the desktop too: it is withdrawn, and
    // this returns once the X server has it out of sight (or after a second); when the overlay
    // closes it comes back, and the window that was active before is active again.
    void setOverlayShowing(bool showing, bool translucent);

    // What the window's menu bar does; windows built from now on have it.
    void setMenuActions(MainMenu::Actions actions) { m_menuActions = std::move(actions); }

Q_SIGNALS:
    // The window was closed and released.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create();

    SettingsServices m_services;
    // The window while it exists. Held as a QWidget: it is still watched while its QWidget part
    // is being destroyed.
    QPointer<QWidget> m_window;
    int m_contentHeight = 0;
    MainMenu::Actions m_menuActions;
    // The window was placed while its decorations were unknown and has not been fitted since.
    bool m_unframed = false;
    // Withdrawn while the overlay shows; followed where the X server can be reached.
    bool m_withdrawn = false;
    std::optional<x11::Withdrawal> m_withdrawal;
    // A drag moves the window many times a second: one save per turn of the event loop.
    PostedOnce m_save;
};

}  // namespace orvane
