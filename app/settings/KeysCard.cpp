// KeysCard.cpp: the undo recorder and the repeat switch.
#include "app/settings/KeysCard.h"

#include <QVBoxLayout>

#include "app/components/Card.h"
#include "app/components/KeyRecorder.h"
#include "app/components/MetricRow.h"
#include "app/components/Note.h"
#include "app/components/ToggleRow.h"
#include "app/logic/LayoutStore.h"
#include "app/settings/ConflictNote.h"
#include "app/settings/FileProblemCard.h"
#include "app/texts/Localization.h"

namespace orvane {

KeysCard::KeysCard(LayoutStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_recorder(new KeyRecorder(
          store, [&store](std::optional<KeyCombination> keys) { store.setUndoKeys(keys); })),
      m_conflict(new ConflictNote(store, KeyCommand::undo())),
      m_repeat(new ToggleRow(orvane::tr("repeat.title"), store.repeatResizes())) {
    auto* card = new Card(orvane::tr("keys.label"));
    card->addContent(new MetricRow(orvane::tr("undo.detail"), m_recorder));
    card->addContent(m_conflict);
    card->addContent(m_repeat);
    card->addContent(new Note(orvane::tr("repeat.detail")));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(card);

    connect(m_repeat, &ToggleRow::toggled, this, [this](bool on) {
        m_store.setRepeatResizes(on);
        m_repeat->setOn(m_store.repeatResizes());
    });
    for (auto changed : {&LayoutStore::undoKeysChanged, &LayoutStore::repeatResizesChanged,
                         &LayoutStore::fileProblemChanged}) {
        connect(&store, changed, this, &KeysCard::refresh);
    }
    refresh();
}

void KeysCard::refresh() {
    setEnabled(!blocksEditing(m_store));
    m_recorder->setKeys(m_store.undoKeys());
    m_repeat->setOn(m_store.repeatResizes());
}

}  // namespace orvane
