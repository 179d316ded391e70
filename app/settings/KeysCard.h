// KeysCard.h: the undo shortcut and repeated resizes.
#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace orvane {

class ConflictNote;
class KeyRecorder;
class LayoutStore;
class ToggleRow;

// A card titled "keys.label": the row "undo.detail" with a key recorder for the undo shortcut,
// the conflict of that shortcut as a note when it is not live, the switch "repeat.title" for
// repeated resizes and the note "repeat.detail". Disabled while the file problem stops saving.
// Follows the store. REQUIRES: `store` outlives the card.
class KeysCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeysCard)

public:
    explicit KeysCard(LayoutStore& store, QWidget* parent = nullptr);

    [[nodiscard]] KeyRecorder* recorder() const { return m_recorder; }
    [[nodiscard]] ToggleRow* repeatRow() const { return m_repeat; }
    // The conflict note; hidden while the undo shortcut is live.
    [[nodiscard]] ConflictNote* conflictNote() const { return m_conflict; }

private:
    void refresh();

    LayoutStore& m_store;
    KeyRecorder* m_recorder;
    ConflictNote* m_conflict;
    ToggleRow* m_repeat;
};

}  // namespace orvane
