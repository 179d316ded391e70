// LayoutEditor.h: the main window's page for one layout: name, shortcut, action, preview,
// duplicate and delete.
#pragma once

#include "app/settings/SettingsView.h"
#include "model/Uuid.h"

class QMessageBox;
class QPushButton;

namespace orvane {

class ActionEditor;
class AppState;
class KeyRecorder;
class LayoutStore;
class NameField;
class NoteSlot;

// Three items: the card "layout.title" with the name field, the key recorder and, when the
// store reports one for this layout, its shortcut conflict as an error; the ActionEditor; and
// the row of "layout.duplicate" and "layout.delete", disabled while the layout file is
// unreadable or not set aside (its tooltip then says why). Every edit goes straight to the
// store; the editor keeps no copy of the layout and follows the store, the displays and the
// interface language. Delete asks first, naming the layout's stored name.
//
//   auto* page = new LayoutEditor(id, store, state);
//
// When it is first shown and the state's `renaming` is this layout, it clears `renaming` and
// focuses the name field. REQUIRES: `store` and `state` outlive the editor.
class LayoutEditor final : public PageContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutEditor)

public:
    LayoutEditor(const Uuid& id, LayoutStore& store, AppState& state, QWidget* parent = nullptr);
    ~LayoutEditor() override;

    [[nodiscard]] const Uuid& id() const { return m_id; }

    // What the duplicate button does: copies the layout and opens the copy ready for naming.
    void duplicate();
    // What the delete button does: asks for confirmation (isConfirmingDelete()).
    void askToDelete();
    // The confirmation's destructive answer: deletes the layout.
    void confirmDelete();

    [[nodiscard]] bool isConfirmingDelete() const { return m_confirmation != nullptr; }
    // The confirmation dialog while it is open; nullptr otherwise.
    [[nodiscard]] QMessageBox* confirmation() const { return m_confirmation; }

    [[nodiscard]] NameField* nameField() const { return m_nameField; }
    [[nodiscard]] KeyRecorder* keyRecorder() const { return m_recorder; }
    [[nodiscard]] NoteSlot* conflictNote() const { return m_conflict; }
    // Says, while saving fails, that the edits made here are not saved.
    [[nodiscard]] NoteSlot* unsavedNote() const { return m_unsaved; }
    [[nodiscard]] ActionEditor* actionEditor() const { return m_actionEditor; }
    [[nodiscard]] QPushButton* duplicateButton() const { return m_duplicate; }
    [[nodiscard]] QPushButton* deleteButton() const { return m_delete; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void refresh();

    Uuid m_id;
    LayoutStore& m_store;
    AppState& m_state;
    QWidget* m_content = nullptr;
    NameField* m_nameField = nullptr;
    KeyRecorder* m_recorder = nullptr;
    NoteSlot* m_conflict = nullptr;
    NoteSlot* m_unsaved = nullptr;
    ActionEditor* m_actionEditor = nullptr;
    QPushButton* m_duplicate = nullptr;
    QPushButton* m_delete = nullptr;
    QMessageBox* m_confirmation = nullptr;
};

}  // namespace orvane
