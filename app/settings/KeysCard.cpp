// KeysCard.cpp: the undo and panel recorders and the repeat switch.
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

// Ties the undo and panel shortcuts and the repeat switch to the store. The recorders' callbacks
// write straight to the store, which they hold by reference, and the switch writes through its
// toggled signal; the store's change signals then run refresh, which reads all three values back.
// The conflict notes are built on the store themselves, so refresh leaves them alone.
KeysCard::KeysCard(LayoutStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_undoRecorder(new KeyRecorder(
          store, [&store](std::optional<KeyCombination> keys) { store.setUndoKeys(keys); })),
      m_undoConflict(new ConflictNote(store, KeyCommand::undo())),
      m_panelRecorder(new KeyRecorder(
          store, [&store](std::optional<KeyCombination> keys) { store.setPanelKeys(keys); })),
      m_panelConflict(new ConflictNote(store, KeyCommand::openPanel())),
      m_repeat(new ToggleRow(orvane::tr("repeat.title"), store.repeatResizes())) {
    m_undoRecorder->setNameKey(textKey("undo.detail"));
    m_panelRecorder->setNameKey(textKey("panel.detail"));
    auto* card = new Card(orvane::tr("keys.title"));
    card->addContent(new MetricRow(orvane::tr("undo.detail"), m_undoRecorder));
    card->addContent(m_undoConflict);
    card->addContent(new MetricRow(orvane::tr("panel.detail"), m_panelRecorder));
    card->addContent(m_panelConflict);
    card->addContent(m_repeat);
    card->addContent(new Note(orvane::tr("repeat.detail")));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(card);

    connect(m_repeat, &ToggleRow::toggled, this, [this](bool on) {
        m_store.setRepeatResizes(on);
        // Reads the value back instead of trusting the click: if the store kept its old value, the
        // switch returns to it without waiting for a change signal.
        m_repeat->setOn(m_store.repeatResizes());
    });
    // The signals share one signature, which lets a single loop connect them to the same slot.
    for (auto changed : {&LayoutStore::undoKeysChanged, &LayoutStore::panelKeysChanged,
                         &LayoutStore::repeatResizesChanged, &LayoutStore::fileProblemChanged}) {
        connect(&store, changed, this, &KeysCard::refresh);
    }
    refresh();
}

void KeysCard::refresh() {
    // Disables the whole card, recorders and switch included. This is why fileProblemChanged also
    // leads here, though it changes none of the values shown.
    setEnabled(!blocksEditing(m_store));
    m_undoRecorder->setKeys(m_store.undoKeys());
    m_panelRecorder->setKeys(m_store.panelKeys());
    m_repeat->setOn(m_store.repeatResizes());
}

}  // namespace orvane
