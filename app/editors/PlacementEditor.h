// PlacementEditor.h: a placement's four fields, their note, and capturing the frontmost window.
#pragma once

#include <QWidget>

#include <array>

#include "app/editors/Binding.h"
#include "model/Placement.h"
#include "model/Spacing.h"

class QPushButton;

namespace orvane {

class AppState;
class LengthField;
class NoteSlot;

// Four rows, "placement.x", "placement.y", "placement.width" and "placement.height", each a
// label and a LengthField over the usable width (x, width) or height (y, height) of the main
// display (1 without one); then the note, "window.none" as an error after a failed capture,
// else "placement.detail"; then the small button "placement.capture".
//
// REQUIRES: `state` outlives the editor.
class PlacementEditor final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlacementEditor)

public:
    PlacementEditor(Binding<Placement> placement, Spacing spacing, AppState& state,
                    QWidget* parent = nullptr);

    // Shows the bound placement, the spacing and the displays again.
    void refresh(Spacing spacing);

    // Reads the frontmost window of another application and stores the placement that puts a
    // window exactly there, each field kept in its current unit and normalised axis by axis
    // with Length::edited. With no such window, or a frame that gives no placement, only
    // captureFailed becomes true; the placement is unchanged.
    void capture();

    [[nodiscard]] bool captureFailed() const { return m_captureFailed; }
    // The fields in the order x, y, width, height.
    [[nodiscard]] const std::array<LengthField*, 4>& fields() const { return m_fields; }
    [[nodiscard]] NoteSlot* note() const { return m_note; }
    [[nodiscard]] QPushButton* captureButton() const { return m_capture; }

private:
    void showNote();

    Binding<Placement> m_placement;
    Spacing m_spacing;
    AppState& m_state;
    bool m_captureFailed = false;
    std::array<LengthField*, 4> m_fields{};
    NoteSlot* m_note;
    QPushButton* m_capture;
};

}  // namespace orvane
