// LayoutPage.cpp: the layout's card, refreshed from the store.
#include "app/mainwindow/LayoutPage.h"

#include "app/components/Card.h"
#include "app/components/LayoutThumbnail.h"
#include "app/components/MetricRow.h"
#include "app/components/ThemeText.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"

namespace orvane {

// Shows one layout in a card and keeps it current by reading the store again on each change. The
// page holds only the layout's id: the signals of the store and the displays all lead to
// refresh(), which looks the layout up and rewrites title, thumbnail and shortcut. The constructor
// calls it once itself, because the widgets start with placeholder content.
LayoutPage::LayoutPage(LayoutStore& store, AppState& state, const Uuid& id, QWidget* parent)
    : PageContent(parent),
      m_store(store),
      m_state(state),
      m_id(id),
      m_card(new Card(QString())),
      m_thumbnail(new LayoutThumbnail({WindowAction::center(), {}, {}, 5, false})),
      m_keys(new ThemeLabel(QString(), systemFont(13, QFont::Medium))) {
    m_thumbnail->setFixedSize(240, 150);
    m_card->addContent(m_thumbnail);
    m_card->addContent(new MetricRow(orvane::tr("keys.label"), m_keys));
    add(m_card);
    for (auto changed : {&LayoutStore::layoutsChanged, &LayoutStore::nameDraftChanged,
                         &LayoutStore::spacingChanged}) {
        connect(&store, changed, this, &LayoutPage::refresh);
    }
    connect(&state, &AppState::displaysChanged, this, &LayoutPage::refresh);
    refresh();
}

QString LayoutPage::keysText() const {
    return m_keys->text();
}

void LayoutPage::refresh() {
    // The id can outlive its layout. The card is then hidden with its old content, and the early
    // return keeps the empty optional from being dereferenced below.
    const std::optional<WindowLayout> layout = m_store.layout(m_id);
    m_card->setVisible(layout.has_value());
    if (!layout) {
        return;
    }
    m_card->titleLabel()->setText(QString::fromStdString(m_store.name(*layout)));
    m_thumbnail->setDrawing({layout->action, m_state.displays(), m_store.spacing(), 5, false});
    m_keys->setText(layout->keys ? KeyNames::name(*layout->keys) : orvane::tr("keys.none"));
}

}  // namespace orvane
