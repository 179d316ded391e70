// ConflictNote.cpp: the note, replaced whenever the conflicts change.
#include "app/settings/ConflictNote.h"

#include <QVBoxLayout>

#include "app/components/Note.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/KeyNames.h"

namespace orvane {

ConflictNote::ConflictNote(LayoutStore& store, KeyCommand command, QWidget* parent)
    : QWidget(parent), m_store(store), m_command(std::move(command)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // A conflict names the layout that holds the keys: a rename changes its text.
    connect(&store, &LayoutStore::conflictsChanged, this, &ConflictNote::refresh);
    connect(&store, &LayoutStore::layoutsChanged, this, &ConflictNote::refresh);
    refresh();
}

QString ConflictNote::text() const {
    return m_note ? m_note->text() : QString();
}

void ConflictNote::refresh() {
    delete m_note;
    m_note = nullptr;
    const auto& conflicts = m_store.conflicts();
    const auto it = conflicts.find(m_command);
    setVisible(it != conflicts.end());
    if (it != conflicts.end()) {
        m_note = new Note(KeyNames::text(it->second, m_store));
        layout()->addWidget(m_note);
    }
}

}  // namespace orvane
