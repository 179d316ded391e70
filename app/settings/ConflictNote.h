// ConflictNote.h: why one command's shortcut is not live, under the control that sets it.
#pragma once

#include <QWidget>

#include "model/KeyCommand.h"

namespace orvane {

class LayoutStore;
class Note;

// A Note with the store's conflict for `command` (the key names' text of it), shown only while
// there is one; it follows the store's conflicts. REQUIRES: `store` outlives it.
class ConflictNote final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConflictNote)

public:
    ConflictNote(LayoutStore& store, KeyCommand command, QWidget* parent = nullptr);

    // The conflict's text; empty while there is none.
    [[nodiscard]] QString text() const;

private:
    void refresh();

    LayoutStore& m_store;
    KeyCommand m_command;
    Note* m_note = nullptr;
};

}  // namespace orvane
