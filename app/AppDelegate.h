// AppDelegate.h: the running application: builds every long-lived service and wires them up.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>
#include <optional>
#include <vector>

#include "WindowSystem/bus/TrayClicks.h"
#include "app/components/DesktopPlacement.h"
#include "app/logic/AppState.h"
#include "app/panel/PanelView.h"
#include "model/KeyCommand.h"

class QMenu;
class QSocketNotifier;

namespace orvane {

class DesktopSession;
class FileLayoutRepository;
class GridOverlay;
class LayoutRunner;
class LayoutStore;
class MainWindow;
class TrayPanel;
class Preferences;
class SaveThread;
class ShortcutSetup;
class Updates;

// Owns the services for the life of the process and connects them: global shortcuts to the
// runner, the tray icon to the panel and its menu, screen changes to the application state.
// Main thread only. Closing a window never ends the process; the tray menu's and the panel's
// Quit do. While no main window is open Orvane has no taskbar entry (the tray icon and the
// panel are not windows of the taskbar).
//
//   QApplication app(argc, argv);
//   app.setQuitOnLastWindowClosed(false);
//   AppDelegate delegate;
//   delegate.finishLaunching();
//   return app.exec();
class AppDelegate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)

public:
    // Builds, in this order: the preferences, the update checker, the tray icon (not shown
    // yet), the window mover (10-second time-out), the layout repository at its default file,
    // the thread the store saves on, the store (which loads the library and registers its
    // shortcuts with the desktop's registrar), the runner, the mover-shortcut setup, the
    // application state and the grid overlay; the window reader and the registrar are the
    // desktop's.
    // REQUIRES: a QApplication on the Qt platform of the desktop's back end; an open `desktop`.
    explicit AppDelegate(std::unique_ptr<DesktopSession> desktop, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Connects everything (shortcuts, tray icon, panel, screen changes, the registrar's socket),
    // starts a due update check and the first mover-shortcut check. Says once, on standard error,
    // what the desktop lacks: a tray (Orvane runs on its shortcuts until one appears), shortcuts
    // another program holds (at the first start only), X11 for every window (Wayland).
    void finishLaunching();

    // Shows the main window at `section`: closes the panel, makes `section` the current one,
    // starts a due update check, then builds the window if it is not open and brings it to the
    // front.
    void open(const MainSection& section);
    // The tray menu's Settings: `open` at the current section, or at `general` when none.
    void openSettings();
    // The tray menu's Check for Updates: `open` at `general`, then asks for the confirmation.
    void checkForUpdates();
    // Reads the displays again, and the mover-shortcut status unless it is ready.
    void refresh();
    // Reads the displays again; an unchanged list publishes nothing.
    void screensChanged();
    // Ends the event loop; main() then saves what is not saved yet (finishSaving).
    void quit();
    // What quitting does last: the store's finishSaving(), said on standard error when the
    // library could only be kept as a recovery copy, or not at all. Returns the exit status:
    // 0 when everything is saved, 1 otherwise.
    [[nodiscard]] int finishSaving();
    // What a second start and `orvane settings` show: the main window at the current section,
    // or at `general` (openSettings).
    void showMainWindow();
    // Opens the panel for the keyboard (`orvane panel`): below the tray icon where the tray
    // says where that is, else at the pointer, with its first row focused.
    void showPanel();
    // What `orvane grid` shows: the grid overlay, in place of the panel.
    void showGrid();
    // What a layout's shortcut closes before it runs: the grid overlay. `orvane run` and `orvane
    // undo` close it too.
    void closeGrid();

    [[nodiscard]] LayoutStore& store() const { return *m_store; }
    [[nodiscard]] LayoutRunner& runner() const { return *m_runner; }
    [[nodiscard]] ShortcutSetup& setup() const { return *m_setup; }
    [[nodiscard]] AppState& state() const { return *m_state; }
    [[nodiscard]] TrayPanel* panel() const { return m_panel.get(); }
    [[nodiscard]] GridOverlay& grid() const { return *m_grid; }
    [[nodiscard]] MainWindow& mainWindow() const { return *m_mainWindow; }

protected:
    // Follows the palette, so that the tray icon keeps to the desktop's light or dark theme.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makePanelView(const PanelView::Actions& actions);
    [[nodiscard]] PanelView::Content panelContent(bool canUndo) const;
    // Brings the kept panel view up to date; undo's availability only when it is `opening`.
    void updatePanelView(bool opening);
    void dispatch(const KeyCommand& command);
    void handleTrayActivation(QSystemTrayIcon::ActivationReason reason);
    // Where the tray icon is, for the panel and the tray menu: where the tray says (an X11
    // tray's geometry; the point a status notifier host clicked, when `clicked`), else the
    // pointer's position. See TrayPanel::iconAt.
    [[nodiscard]] QRect trayIconPlace(bool clicked);
    // How the panel and the overlay put a window at its place on a desktop that places the
    // windows it manages itself (DesktopSession::placeOwnWindow).
    [[nodiscard]] DesktopPlacement::PlaceWindow placeThroughDesktop();
    void showTrayMenu();
    // Asks the desktop to show Orvane's icon in its own place (no tray hosts it); whether the
    // desktop has one.
    bool showIndicator();
    void paintTrayIcon();
    void sayWhatTheDesktopLacks() const;
    void watchScreens();

    // Declared, so built and destroyed, in the order of construction above.
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<Updates> m_updates;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::unique_ptr<DesktopSession> m_desktop;
    std::unique_ptr<WindowMover> m_mover;
    std::unique_ptr<FileLayoutRepository> m_repository;
    std::unique_ptr<SaveThread> m_saveThread;
    std::unique_ptr<LayoutStore> m_store;
    std::unique_ptr<LayoutRunner> m_runner;
    std::unique_ptr<ShortcutSetup> m_setup;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<GridOverlay> m_grid;
    std::unique_ptr<TrayPanel> m_panel;
    // The clicks a status notifier host reports, once this process's item is on the bus.
    std::optional<bus::TrayClicks> m_trayClicks;
    std::unique_ptr<MainWindow> m_mainWindow;
    // The panel's view, made at its first opening and kept; whether it offers undo.
    QPointer<PanelView> m_panelView;
    bool m_panelCanUndo = false;
    std::vector<std::unique_ptr<QSocketNotifier>> m_desktopEvents;
    QMenu* m_trayMenu = nullptr;
    // Whether Orvane's icon is in a place of the desktop's own, without a tray.
    bool m_hasIndicator = false;
    // Whether the tray icon is drawn for a dark background; none before it is first drawn.
    std::optional<bool> m_trayIconDark;
};

}  // namespace orvane
