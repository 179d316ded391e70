// PlacementDrawing.cpp: the pen of the preview's grid, and what the grid shows.
#include "app/editors/PlacementDrawing.h"

#include <QVBoxLayout>

#include <utility>

#include "app/canvas/GridCanvas.h"
#include "app/components/Note.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/Localization.h"
#include "model/LayoutPlanner.h"

namespace orvane {

namespace {

// Turns a drag over the preview grid into a stored placement and shows where it lands. While a
// drag is under way the region in m_drawing takes precedence over the bound placement, so the
// landing frame and size label follow the pen. refresh(), began() and ended() all finish in
// show(), which rebuilds the scene and hands the canvas a pen that calls back into this object.
// Landing frames go through landingOf(), which drops the planner's error and gives none.
std::optional<Rect> landingOf(const Placement& placement, const AppState& state,
                              const LayoutStore& store) {
    const auto display = main(state.displays());
    if (!display) {
        return std::nullopt;
    }
    const auto frame = LayoutPlanner::framePlacing(placement, *display, store.spacing());
    return frame ? std::optional(*frame) : std::nullopt;
}

}  // namespace

PlacementDrawing::PlacementDrawing(Binding<Placement> placement, LayoutStore& store,
                                   AppState& state, QWidget* parent)
    : QWidget(parent),
      m_placement(std::move(placement)),
      m_store(store),
      m_state(state),
      m_frame(new QWidget),
      m_canvas(new GridCanvas(m_frame)),
      m_note(new Note(orvane::tr("preview.draw"))) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    // The layout reparents the frame to this widget, which then owns it together with the canvas
    // inside.
    stack->addWidget(m_frame, 0, Qt::AlignHCenter);
    stack->addWidget(m_note);
    // One element for accessibility: what it shows and how to use it.
    m_canvas->setAccessibleName(orvane::tr("preview.title"));
    m_canvas->setAccessibleDescription(orvane::tr("preview.draw"));
    refresh();
}

void PlacementDrawing::refresh() {
    show();
}

std::optional<Rect> PlacementDrawing::plan(const GridRegion& region) const {
    return landingOf(m_store.grid().placement(region), m_state, m_store);
}

void PlacementDrawing::began(const GridRegion& region) {
    m_drawing = region;
    show();
}

void PlacementDrawing::ended(const GridRegion& region) {
    const Placement p = m_store.grid().placement(region);
    // Position and size of an axis are normalised as a pair, so neither is stored without the
    // other being adjusted to it.
    const auto [x, width] = Length::edited(p.x, p.width);
    const auto [y, height] = Length::edited(p.y, p.height);
    m_placement.set(Placement{x, y, width, height});
    // Cleared before show(), so the redraw takes the bound placement and drops the selection and
    // label of the finished drag.
    m_drawing.reset();
    show();
}

Placement PlacementDrawing::shownPlacement() const {
    return m_drawing ? m_store.grid().placement(*m_drawing) : m_placement.get();
}

std::optional<Rect> PlacementDrawing::landing() const {
    return landingOf(shownPlacement(), m_state, m_store);
}

std::optional<QString> PlacementDrawing::label() const {
    return m_drawing ? sizeLabel(landing()) : std::nullopt;
}

void PlacementDrawing::show() {
    const auto display = main(m_state.displays());
    // Only the frame with the canvas is hidden; the note below it stays.
    m_frame->setVisible(display.has_value());
    if (!display) {
        return;
    }
    // At most 360 × 200, in the proportions of the usable area.
    const Rect& area = display->usableFrame;
    // For a usable area of 1920 × 1080 the height is the tighter limit: 200 ÷ 1080 is less than
    // 360 ÷ 1920, giving about 356 × 200.
    const QSize size = GridCanvas::fitted(area, QSize(360, 200)).size();
    // The canvas fills a frame of that size: a layout would size it by its height for width.
    m_frame->setFixedSize(size);
    m_canvas->setGeometry(QRect(QPoint(0, 0), size));
    const GridScene scene{.grid = m_store.grid(),
                          .area = area,
                          .selection = m_drawing,
                          .result = landing(),
                          .window = std::nullopt,
                          .label = label(),
                          .style = GridCanvasStyle::card};
    m_canvas->setContent(scene, GridPen{[this](const GridRegion& r) { return plan(r); },
                                        [this](const GridRegion& r) { began(r); },
                                        [this](const GridRegion& r) { ended(r); }});
}

}  // namespace orvane
