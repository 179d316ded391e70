// MainView.h: the main window's content: the sidebar and the page of the shown section.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "app/logic/AppState.h"
#include "app/mainwindow/MainMenu.h"
#include "app/mainwindow/PostedOnce.h"
#include "app/settings/SettingsView.h"

class QMenuBar;
class QScrollArea;
class QShortcut;

namespace orvane {

class Sidebar;

// Two columns: the 240-point sidebar and the page of the effective section, scrolling when it
// is taller than the window, on the theme's `background`. At least 760 × 540. The page follows
// the application state's section and the library; a change of language or appearance builds
// the sidebar and the page again at once. Pages are replaced on the next turn of the event loop,
// so a page whose own button changed the section is not deleted while it handles the click. A
// shown window whose page grows taller than any page needed before (a note appears, a language
// with longer texts) grows with it, within its screen; the size it opened at, the user's own
// included, stands until then.
// REQUIRES: the services outlive the view.
class MainView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainView)

public:
    explicit MainView(SettingsServices services, QWidget* parent = nullptr);

    // The section shown for the state's section: a page section as it is; a layout's section
    // while the store has that layout; otherwise the first layout's section, or `general`
    // without layouts.
    [[nodiscard]] static MainSection section(const LayoutStore& store, const AppState& state);

    // The page of a section, the one place pages are made. `done` is the welcome page's action.
    [[nodiscard]] static QWidget* makePage(const SettingsServices& services,
                                           const MainSection& section, std::function<void()> done);

    // What a measurement of the pages' height depends on, as one text: the build, the width, the
    // system's and the chosen language, the mover shortcut's state, the file problem, the set-aside
    // file, the library's settings and layouts, the number of conflicts and the displays.
    [[nodiscard]] static QString heightConditions(const SettingsServices& services, int width);
    // The largest height, at `width`, of the grid, general, about and welcome pages and of a
    // layout editor for a sample layout of each kind of action, built off screen; 0 when none
    // could be measured.
    [[nodiscard]] static int tallestPage(const SettingsServices& services, int width);

    [[nodiscard]] Sidebar* sidebar() const { return m_sidebar; }
    // The page shown now, and its section.
    [[nodiscard]] QWidget* page() const { return m_page; }
    [[nodiscard]] const std::optional<MainSection>& shownSection() const { return m_shown; }

    // Builds the page for the effective section now, also when it is the one shown.
    void showPage();

    // Gives the window its menu bar (MainMenu), built again whenever the language changes.
    void setMenu(MainMenu::Actions actions);
    // The menu bar while there is one; nullptr before setMenu().
    [[nodiscard]] QMenuBar* menu() const { return m_menu; }
    // The menu bar's height above the columns; 0 without one.
    [[nodiscard]] int menuHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void growToPage();
    // The page's accessible name: its title in the sidebar, or the layout's name.
    [[nodiscard]] QString pageTitle(const MainSection& section) const;
    void buildMenu();
    void orderFocus();
    void scheduleRebuild(bool rebuildAll);

    SettingsServices m_services;
    Sidebar* m_sidebar;
    QScrollArea* m_detail;
    QWidget* m_page = nullptr;
    std::optional<MainSection> m_shown;
    PostedOnce m_follow;
    PostedOnce m_grow;
    std::optional<MainMenu::Actions> m_menuActions;
    QMenuBar* m_menu = nullptr;
    QShortcut* m_close = nullptr;
    // The tallest page height the window has followed since it was shown; none before.
    std::optional<int> m_heightFollowed;
    bool m_pendingAll = false;
};

}  // namespace orvane
