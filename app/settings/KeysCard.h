// KeysCard.h: the undo and panel shortcuts and repeated resizes.
#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace orvane {

class ConflictNote;
class KeyRecorder;
class LayoutStore;
class ToggleRow;

// A card titled "keys.title": the row "undo.detail" with a key recorder for the undo shortcut
// and the row "panel.detail" with one for the panel's, each followed by its shortcut's conflict
// as a note while it is not live; the switch "repeat.title" for repeated resizes and the note
// "repeat.detail". Disabled while the file problem stops saving. Follows the store.
// REQUIRES: `store` outlives the card.
class KeysCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeysCard)

public:
    explicit KeysCard(LayoutStore& store, QWidget* parent = nullptr);

    [[nodiscard]] KeyRecorder* undoRecorder() const { return m_undoRecorder; }
    [[nodiscard]] KeyRecorder* panelRecorder() const { return m_panelRecorder; }
    [[nodiscard]] ToggleRow* repeatRow() const { return m_repeat; }
    // The conflict notes; each hidden while its shortcut is live.
    [[nodiscard]] ConflictNote* undoConflict() const { return m_undoConflict; }
    [[nodiscard]] ConflictNote* panelConflict() const { return m_panelConflict; }

private:
    void refresh();

    LayoutStore& m_store;
    KeyRecorder* m_undoRecorder;
    ConflictNote* m_undoConflict;
    KeyRecorder* m_panelRecorder;
    ConflictNote* m_panelConflict;
    ToggleRow* m_repeat;
};

}  // namespace orvane
