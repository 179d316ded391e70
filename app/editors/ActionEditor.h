// ActionEditor.h: the action card with its kind picker, and the preview card below it.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "app/editors/Binding.h"
#include "app/logic/ActionKind.h"
#include "model/WindowAction.h"

namespace orvane {

class AppState;
class Card;
class LayoutStore;
class LayoutThumbnail;
class NoteSlot;
class PlacementDrawing;
class PlacementEditor;
class Segmented;

// The card "action.title": a Segmented over the kinds (place, center, moveToDisplay) whose
// choice calls `changeKind`, then by kind a PlacementEditor, the direction row ("action.direction"
// next / previous) with the note "action.moveToDisplay.detail", or the note
// "action.center.detail". Only while there is a main display, the card "preview.title": the
// placement drawing for `place`, else the action's thumbnail (at most 360 wide, 180 high); then
// the preview note (previewNote()).
//
// REQUIRES: `store` and `state` outlive the editor.
class ActionEditor final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionEditor)

public:
    ActionEditor(Binding<WindowAction> action, LayoutStore& store, AppState& state,
                 std::function<void(ActionKind)> changeKind, QWidget* parent = nullptr);

    // Shows the bound action, the store's spacing and grid and the state's displays again;
    // rebuilds the kind's part only when the kind changed.
    void refresh();

    [[nodiscard]] Segmented* kindPicker() const { return m_kinds; }
    // The kind whose part is shown.
    [[nodiscard]] ActionKind shownKind() const { return m_kind; }
    // The parts of the kind shown; nullptr for the others.
    [[nodiscard]] PlacementEditor* placementEditor() const { return m_placementEditor; }
    [[nodiscard]] Segmented* directionPicker() const { return m_directions; }
    [[nodiscard]] PlacementDrawing* drawing() const { return m_drawing; }
    [[nodiscard]] LayoutThumbnail* thumbnail() const { return m_thumbnail; }
    [[nodiscard]] Card* previewCard() const { return m_previewCard; }
    [[nodiscard]] NoteSlot* previewNote() const { return m_previewNote; }

private:
    void buildKind(ActionKind kind);
    void orderTabs();
    [[nodiscard]] Binding<Placement> placementBinding() const;

    Binding<WindowAction> m_action;
    LayoutStore& m_store;
    AppState& m_state;
    std::function<void(ActionKind)> m_changeKind;
    ActionKind m_kind;

    Card* m_actionCard;
    Segmented* m_kinds;
    // Where the kind's parts of the two cards go; their content is replaced as a whole.
    QWidget* m_kindHolder;
    QWidget* m_previewHolder;
    PlacementEditor* m_placementEditor = nullptr;
    Segmented* m_directions = nullptr;
    PlacementDrawing* m_drawing = nullptr;
    LayoutThumbnail* m_thumbnail = nullptr;
    Card* m_previewCard;
    NoteSlot* m_previewNote;
};

}  // namespace orvane
