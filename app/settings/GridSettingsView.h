// GridSettingsView.h: the grid page: its size, its shortcut and a preview.
#pragma once

#include <QVBoxLayout>
#include <QWidget>

#include "app/settings/SettingsView.h"
#include "model/Display.h"
#include "model/WindowGrid.h"

class QSpinBox;

namespace orvane {

class ConflictNote;
class KeyRecorder;

// A card titled "grid.title": columns and rows (steppers from 1 to 24), the grid's shortcut
// through a key recorder (with its conflict as a note), the note "grid.detail"; then, when a
// main display is known, a card "preview.title" with the grid over that display. The first
// card is disabled while the file problem stops saving. Follows the store and the displays.
// REQUIRES: `store` and `state` outlive the page.
class GridSettingsView final : public PageContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridSettingsView)

public:
    GridSettingsView(LayoutStore& store, AppState& state, QWidget* parent = nullptr);

    [[nodiscard]] QSpinBox* columns() const { return m_columns; }
    [[nodiscard]] QSpinBox* rows() const { return m_rows; }
    [[nodiscard]] KeyRecorder* recorder() const { return m_recorder; }
    [[nodiscard]] QWidget* gridCard() const { return m_gridCard; }
    [[nodiscard]] ConflictNote* conflictNote() const { return m_conflict; }
    // The preview card; nullptr without a main display.
    [[nodiscard]] QWidget* previewCard() const { return m_previewCard; }

    // What a stepper's change does: stores the grid when both counts are within 1 to 24.
    void setCounts(int columns, int rows);

private:
    void refresh();

    LayoutStore& m_store;
    AppState& m_state;
    QWidget* m_gridCard;
    QSpinBox* m_columns;
    QSpinBox* m_rows;
    KeyRecorder* m_recorder;
    ConflictNote* m_conflict;
    QWidget* m_previewCard = nullptr;
};

}  // namespace orvane
