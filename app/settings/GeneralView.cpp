// GeneralView.cpp: the general page's cards in their order.
#include "app/settings/GeneralView.h"

#include "app/components/ShortcutCard.h"
#include "app/settings/FileProblemCard.h"
#include "app/settings/KeysCard.h"
#include "app/settings/PreferencesCard.h"
#include "app/settings/SpacingCard.h"
#include "app/settings/UpdatesCard.h"

namespace orvane {

// Creates the page's cards, each on the one service it edits, and appends them top to bottom. The
// constructor is all the page does: it keeps the pointers for its accessors, while the layout that
// receives the cards makes the page their parent and so their owner.
GeneralView::GeneralView(const SettingsServices& services, QWidget* parent)
    : PageContent(parent),
      m_fileProblem(new FileProblemCard(services.store)),
      m_shortcut(new ShortcutCard(services.setup)),
      m_spacing(new SpacingCard(services.store)),
      m_keys(new KeysCard(services.store)),
      m_preferences(new PreferencesCard(services.preferences)),
      m_updates(new UpdatesCard(services.updates)) {
    // The list's type is spelled out because the pointers have different classes, from which a
    // plain braced list could not deduce one. Its order is the order on screen.
    for (QWidget* card : std::initializer_list<QWidget*>{m_fileProblem, m_shortcut, m_spacing,
                                                         m_keys, m_preferences, m_updates}) {
        add(card);
    }
}

}  // namespace orvane
