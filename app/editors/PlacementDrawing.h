// PlacementDrawing.h: the grid in the preview on which a placement is drawn with the mouse.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "app/editors/Binding.h"
#include "model/Geometry.h"
#include "model/Placement.h"
#include "model/WindowGrid.h"

namespace orvane {

class AppState;
class GridCanvas;
class LayoutStore;
class Note;

// The store's grid over the main display's usable area, in the card style, with where the
// placement lands (spacing applied); then the plain note "preview.draw". Dragging across the
// grid shows the region being drawn, its landing frame and its size; letting go stores the
// region's placement in fractions, normalised with Length::edited. Shows nothing without a main
// display.
//
// REQUIRES: `store` and `state` outlive the drawing.
class PlacementDrawing final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlacementDrawing)

public:
    PlacementDrawing(Binding<Placement> placement, LayoutStore& store, AppState& state,
                     QWidget* parent = nullptr);

    // Shows the bound placement, the grid, the spacing and the displays again.
    void refresh();

    // ---- what the canvas's pen does ----

    // The landing frame of a region's placement on the main display; none when it cannot be
    // planned or there is no main display.
    [[nodiscard]] std::optional<Rect> plan(const GridRegion& region) const;
    // A drag began, or moved on, over `region`.
    void began(const GridRegion& region);
    // The drag ended over `region`: stores its placement, x with width and y with height
    // normalised by Length::edited, and ends the drawing.
    void ended(const GridRegion& region);

    // ---- what it shows ----

    // The region being dragged out; none when no drag is under way.
    [[nodiscard]] const std::optional<GridRegion>& drawing() const { return m_drawing; }
    // The grid's placement of the region being drawn, else the bound placement.
    [[nodiscard]] Placement shownPlacement() const;
    // Where the shown placement lands on the main display; none when it cannot be planned.
    [[nodiscard]] std::optional<Rect> landing() const;
    // While drawing a region that lands: its size as "unit.size" in whole points; else none.
    [[nodiscard]] std::optional<QString> label() const;
    [[nodiscard]] GridCanvas* canvas() const { return m_canvas; }

private:
    void show();

    Binding<Placement> m_placement;
    LayoutStore& m_store;
    AppState& m_state;
    std::optional<GridRegion> m_drawing;
    QWidget* m_frame;
    GridCanvas* m_canvas;
    Note* m_note;
};

}  // namespace orvane
