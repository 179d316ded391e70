// LayoutPage.h: the main window's page for one layout: its name, thumbnail and shortcut.
#pragma once

#include "app/settings/SettingsView.h"
#include "model/Uuid.h"

namespace orvane {

class Card;
class LayoutThumbnail;
class ThemeLabel;

// A card titled with the layout's shown name, holding its thumbnail over the current displays
// and a row with its shortcut ("keys.none" without one). It follows the store and the displays;
// a layout that is gone leaves the page empty. REQUIRES: `store` and `state` outlive the page.
class LayoutPage final : public PageContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutPage)

public:
    LayoutPage(LayoutStore& store, AppState& state, const Uuid& id, QWidget* parent = nullptr);

    [[nodiscard]] const Uuid& id() const { return m_id; }
    [[nodiscard]] Card* card() const { return m_card; }
    // The shortcut text shown now.
    [[nodiscard]] QString keysText() const;

private:
    void refresh();

    LayoutStore& m_store;
    AppState& m_state;
    Uuid m_id;
    Card* m_card;
    LayoutThumbnail* m_thumbnail;
    ThemeLabel* m_keys;
};

}  // namespace orvane
