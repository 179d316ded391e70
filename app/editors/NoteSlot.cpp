// NoteSlot.cpp: replaces its note when what it should show changes.
#include "app/editors/NoteSlot.h"

#include <QVBoxLayout>

#include "app/components/Note.h"

namespace orvane {

// Keeps at most one Note child in step with an optional text, rebuilding it when the text or error
// flag differs, and hides itself while there is none.
NoteSlot::NoteSlot(QWidget* parent) : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    setVisible(false);
}

void NoteSlot::show(const std::optional<NoteText>& note) {
    if (note == m_shown) {
        return;
    }
    m_shown = note;
    // Deleting the widget also takes it out of the layout.
    delete m_note;
    m_note = nullptr;
    if (note) {
        m_note = new Note(note->text, note->isError);
        layout()->addWidget(m_note);
    }
    setVisible(note.has_value());
}

}  // namespace orvane
