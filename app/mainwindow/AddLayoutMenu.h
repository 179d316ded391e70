// AddLayoutMenu.h: the sidebar's "+" menu that creates a layout from a template.
#pragma once

#include <QToolButton>

#include <string>
#include <vector>

#include "model/Uuid.h"
#include "model/WindowAction.h"

class QMenu;

namespace orvane {

class AppState;
class LayoutStore;

// One template of the menu: the action of the layout it creates and the key of its name.
struct LayoutTemplate {
    WindowAction action;
    const char* nameKey;
};

// The four templates below the catalogue's submenus, with the keys of their labels: a band of
// half the width in the middle ("new.place", named "layout.new"), centring ("new.center"),
// next display and previous display ("new.next", "new.previous").
struct FixedTemplate {
    const char* labelKey;
    LayoutTemplate layout;
};
[[nodiscard]] const std::vector<FixedTemplate>& fixedTemplates();

// A plain button showing the symbol "plus" (12 points, `secondary`; ringed while it has the
// keyboard focus) whose menu holds one submenu per group of the placement catalogue, a
// separator and the fixed templates. Choosing one adds the layout to the store with the
// template's action and localized name, puts it into renaming and shows it. Disabled while the
// layout file is unreadable or could not be set aside.
// REQUIRES: `store` and `state` outlive the button.
class AddLayoutMenu final : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddLayoutMenu)

public:
    AddLayoutMenu(LayoutStore& store, AppState& state, QWidget* parent = nullptr);

    // What choosing a template does; answers the new layout's id.
    Uuid add(const LayoutTemplate& layout);

    [[nodiscard]] QSize sizeHint() const override { return {24, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshEnabled();

    LayoutStore& m_store;
    AppState& m_state;
};

}  // namespace orvane
