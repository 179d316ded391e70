// PlacementEditor.cpp: the field rows, the capture and its note.
#include "app/editors/PlacementEditor.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "app/components/ThemeText.h"
#include "app/editors/LengthField.h"
#include "app/editors/NoteSlot.h"
#include "app/logic/AppState.h"
#include "app/texts/Localization.h"
#include "model/LayoutPlanner.h"

namespace orvane {

namespace {

// One row of the grid: which field of the placement it edits and along which axis.
struct Row {
    const char* label;
    // A pointer to member lets one loop bind all four fields with the same code.
    Length Placement::*field;
    bool horizontal;
    bool isPosition;
};

// The index of a row is also its index in m_fields and its line in the grid. Reordering the rows
// would therefore change what fields() promises its callers.
constexpr std::array<Row, 4> rows{{
    {"placement.x", &Placement::x, true, true},
    {"placement.y", &Placement::y, false, true},
    {"placement.width", &Placement::width, true, false},
    {"placement.height", &Placement::height, false, false},
}};

// The usable width or height of the main display; 1 without one.
double side(const AppState& state, bool horizontal) {
    const auto display = main(state.displays());
    if (!display) {
        return 1;
    }
    return horizontal ? display->usableFrame.width : display->usableFrame.height;
}

}  // namespace

PlacementEditor::PlacementEditor(Binding<Placement> placement, Spacing spacing, AppState& state,
                                 QWidget* parent)
    : QWidget(parent),
      m_placement(std::move(placement)),
      m_spacing(spacing),
      m_state(state),
      m_note(new NoteSlot),
      m_capture(new QPushButton(orvane::tr("placement.capture"))) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const QString label = orvane::tr(row.label);
        // The member pointer is copied into both functions, so each binding stays tied to its own
        // field after the loop has moved on.
        Binding<Length> length{[this, field = row.field] { return m_placement.get().*field; },
                               [this, field = row.field](const Length& l) {
                                   // The whole placement is read again at each store and only one
                                   // field replaced. A copy kept from construction would put back
                                   // old values of the other three fields.
                                   Placement p = m_placement.get();
                                   p.*field = l;
                                   m_placement.set(p);
                               }};
        m_fields[i] =
            new LengthField(label, std::move(length), side(state, row.horizontal), row.isPosition);
        const int r = static_cast<int>(i);
        grid->addWidget(new ThemeLabel(label, systemFont(13), {Theme::secondary()}), r, 0,
                        Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(m_fields[i], r, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    grid->setColumnStretch(2, 1);
    stack->addLayout(grid);
    stack->addWidget(m_note);
    auto* buttons = new QHBoxLayout;
    m_capture->setFont(systemFont(11));
    buttons->addWidget(m_capture);
    buttons->addStretch(1);
    stack->addLayout(buttons);
    connect(m_capture, &QPushButton::clicked, this, &PlacementEditor::capture);
    showNote();
}

void PlacementEditor::refresh(Spacing spacing) {
    m_spacing = spacing;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The side is set before the field refreshes and is what a later change of unit converts
        // with, so a changed display must pass through here. With a side of 1440, half becomes 720
        // points.
        m_fields[i]->setSide(side(m_state, rows[i].horizontal));
        m_fields[i]->refresh();
    }
}

void PlacementEditor::capture() {
    // Without a window the other branch supplies an error only to give both the same type; its
    // value is never read, just whether there is a placement. The spacing is the one from the last
    // refresh(), and the current placement is passed along so each field can keep its unit.
    const auto window = m_state.reader().frontmostWindow();
    const auto captured = window ? LayoutPlanner::placement(window->frame, m_state.displays(),
                                                            m_spacing, m_placement.get())
                                 : std::unexpected(PlanningError::noDisplay);
    // Written on every attempt, so a successful capture also clears the error note left by a
    // failed one.
    m_captureFailed = !captured.has_value();
    showNote();
    if (!captured) {
        return;
    }
    // Both axes are normalised first and then stored in one set(), so the binding never receives a
    // half-captured placement.
    const auto [x, width] = Length::edited(captured->x, captured->width);
    const auto [y, height] = Length::edited(captured->y, captured->height);
    m_placement.set(Placement{x, y, width, height});
}

void PlacementEditor::showNote() {
    m_note->show(m_captureFailed ? NoteText{orvane::tr("window.none"), true}
                                 : NoteText{orvane::tr("placement.detail"), false});
}

}  // namespace orvane
