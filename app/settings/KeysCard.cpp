// KeysCard.cpp: the undo recorder and the repeat switch.
#include "app/settings/KeysCard.h"

#include <QVBoxLayout>

#include "app/components/Card.h"
#include "app/components/KeyRecorder.h"
#include "app/components/MetricRow.h"
#include "app/components/Note.h"
#include "app/components/ToggleRow.h"
#include "app/logic/LayoutStore.h"
#include "app/settings/FileProblemCard.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"

namespace orvane {

KeysCard::KeysCard(LayoutStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_recorder(new KeyRecorder(store, [&store](std::optional<KeyCombination> keys) {
          store.setUndoKeys(keys);
      })),
      m_repeat(new ToggleRow(orvane::tr("repeat.title"), store.repeatResizes())),
      m_conflictSlot(new QVBoxLayout) {
    m_conflictSlot->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(orvane::tr("keys.label"));
    card->addContent(new MetricRow(orvane::tr("undo.detail"), m_recorder));
    card->addContent(m_conflictSlot);
    card->addContent(m_repeat);
    card->addContent(new Note(orvane::tr("repeat.detail")));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(card);

    connect(m_repeat, &ToggleRow::toggled, this, [this](bool on) {
        m_store.setRepeatResizes(on);
        m_repeat->setOn(m_store.repeatResizes());
    });
    for (auto changed : {&LayoutStore::undoKeysChanged, &LayoutStore::conflictsChanged,
                         &LayoutStore::repeatResizesChanged, &LayoutStore::fileProblemChanged,
                         &LayoutStore::layoutsChanged}) {
        connect(&store, changed, this, &KeysCard::refresh);
    }
    refresh();
}

void KeysCard::refresh() {
    setEnabled(!blocksEditing(m_store));
    m_recorder->setKeys(m_store.undoKeys());
    m_repeat->setOn(m_store.repeatResizes());
    delete m_conflict;
    m_conflict = nullptr;
    const auto& conflicts = m_store.conflicts();
    if (const auto it = conflicts.find(KeyCommand::undo()); it != conflicts.end()) {
        m_conflict = new Note(KeyNames::text(it->second, m_store));
        m_conflictSlot->addWidget(m_conflict);
    }
}

}  // namespace orvane
