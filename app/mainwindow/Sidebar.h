// Sidebar.h: the main window's left column: the layouts and the application's pages.
#pragma once

#include <QScrollArea>

#include <vector>

#include "app/mainwindow/PostedOnce.h"

namespace orvane {

class AddLayoutMenu;
class AppState;
class LayoutStore;
class RowList;
class SidebarLayoutRow;
class SidebarPageRow;

// A vertically scrolling column 240 points wide on the theme's `sidebar` colour, padded 10: the
// header "nav.layouts" with the add menu and one row per layout in library order, then, 12
// points below, the header "nav.application" with the grid, general and about pages. It marks
// as selected the row of the effective section and rebuilds its rows whenever the layouts, a
// name being typed, the displays, the spacing, the section or the language change. The rebuild
// is posted to the event loop, so that a row whose own drop or menu changed the library is not
// deleted while it still handles that event. REQUIRES: `store` and `state` outlive it.
class Sidebar final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Sidebar)

public:
    Sidebar(LayoutStore& store, AppState& state, QWidget* parent = nullptr);

    [[nodiscard]] AddLayoutMenu* addMenu() const { return m_addMenu; }
    // The layouts' rows made so far, in library order: a row is made when it first comes near
    // the view.
    [[nodiscard]] std::vector<SidebarLayoutRow*> layoutRows() const;
    // The row of the layout at `index`, made now if it is not yet; none past the last layout.
    [[nodiscard]] SidebarLayoutRow* layoutRow(std::size_t index) const;
    [[nodiscard]] const std::vector<SidebarPageRow*>& pageRows() const { return m_pageRows; }

    // Builds the rows again from the store and the state now.
    void rebuild();

Q_SIGNALS:
    // The rows were built again.
    void rebuilt();

private:
    LayoutStore& m_store;
    AppState& m_state;
    AddLayoutMenu* m_addMenu = nullptr;
    RowList* m_layoutList = nullptr;
    std::vector<SidebarPageRow*> m_pageRows;
    PostedOnce m_rebuild;
    // A row is being dragged: rebuilding waits until the drag has ended.
    bool m_dragging = false;
    bool m_rebuildAfterDrag = false;
};

}  // namespace orvane
