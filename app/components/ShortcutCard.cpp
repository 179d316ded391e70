// ShortcutCard.cpp: the mover-shortcut card, following the interface language.
#include "app/components/ShortcutCard.h"

#include <QVBoxLayout>

#include "app/components/Note.h"
#include "app/components/ShortcutStatus.h"
#include "app/components/ThemeText.h"
#include "app/texts/Localization.h"

namespace orvane {

ShortcutCard::ShortcutCard(ShortcutSetup& setup, QWidget* parent)
    : QWidget(parent),
      m_card(new Card(orvane::tr("shortcut.title"))),
      m_status(new ShortcutStatus(setup)),
      m_detail(new Note(orvane::tr("shortcut.detail"))) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_card);
    m_card->addContent(m_status);
    m_card->addContent(m_detail);
    connect(&Language::shared(), &Language::stringsChanged, this, &ShortcutCard::retranslate);
}

void ShortcutCard::retranslate() {
    m_card->titleLabel()->setText(orvane::tr("shortcut.title"));
    // A note's text is fixed when it is made: replace it by one in the new language.
    auto* detail = new Note(orvane::tr("shortcut.detail"));
    delete m_detail;
    m_detail = detail;
    m_card->addContent(m_detail);
}

}  // namespace orvane
