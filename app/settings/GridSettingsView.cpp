// GridSettingsView.cpp: the grid card, its preview and how they follow the store.
#include "app/settings/GridSettingsView.h"

#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/canvas/GridCanvas.h"
#include "app/components/Card.h"
#include "app/components/KeyRecorder.h"
#include "app/components/MetricRow.h"
#include "app/components/Note.h"
#include "app/components/ThemeText.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutStore.h"
#include "app/settings/ConflictNote.h"
#include "app/settings/FileProblemCard.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

// Lets the grid's size and shortcut be edited and shows the result as a preview. A stepper's
// change goes through setCounts and the recorder's through its callback, both into the store; the
// store's signals then run refresh, which copies the stored values back into the controls and
// builds the preview again. So the controls end up showing what the store holds, not what was
// entered. A change of displays takes the same path, because the preview is drawn over the main
// display's usable area.
QSpinBox* stepper(int value, const char* key) {
    auto* box = new QSpinBox;
    box->setRange(WindowGrid::minimumSize, WindowGrid::maximumSize);
    box->setValue(value);
    box->setFont(systemFont(13));
    box->setMinimumWidth(56);
    box->setAccessibleName(orvane::tr(key));
    return box;
}

}  // namespace

GridSettingsView::GridSettingsView(LayoutStore& store, AppState& state, QWidget* parent)
    : PageContent(parent),
      m_store(store),
      m_state(state),
      m_columns(stepper(store.grid().columns(), "grid.columns")),
      m_rows(stepper(store.grid().rows(), "grid.rows")),
      m_recorder(new KeyRecorder(
          store, [&store](std::optional<KeyCombination> keys) { store.setGridKeys(keys); })),
      m_conflict(new ConflictNote(store, KeyCommand::openGrid())) {
    auto* card = new Card(orvane::tr("grid.title"));
    m_gridCard = card;
    card->addContent(new MetricRow(orvane::tr("grid.columns"), m_columns));
    card->addContent(new MetricRow(orvane::tr("grid.rows"), m_rows));
    card->addContent(new MetricRow(orvane::tr("keys.label"), m_recorder));
    card->addContent(m_conflict);
    card->addContent(new Note(orvane::tr("grid.detail")));
    add(card);

    // Each stepper passes its own new count and takes the other from the store: with 6 columns and
    // 4 rows stored, stepping the columns to 7 calls setCounts(7, 4).
    connect(m_columns, &QSpinBox::valueChanged, this,
            [this](int columns) { setCounts(columns, m_store.grid().rows()); });
    connect(m_rows, &QSpinBox::valueChanged, this,
            [this](int rows) { setCounts(m_store.grid().columns(), rows); });
    for (auto changed : {&LayoutStore::gridChanged, &LayoutStore::gridKeysChanged,
                         &LayoutStore::fileProblemChanged}) {
        connect(&store, changed, this, &GridSettingsView::refresh);
    }
    connect(&state, &AppState::displaysChanged, this, &GridSettingsView::refresh);
    refresh();
}

void GridSettingsView::setCounts(int columns, int rows) {
    if (const auto grid = WindowGrid::make(columns, rows)) {
        m_store.setGrid(*grid);
    }
    // Runs even when the counts made no grid and nothing was stored, so that the steppers go back
    // to the stored size.
    refresh();
}

void GridSettingsView::refresh() {
    m_gridCard->setEnabled(!blocksEditing(m_store));
    const WindowGrid grid = m_store.grid();
    // Setting a stepper's value emits valueChanged, which would call setCounts and come back here.
    // Both blockers last until the function returns, so they cover both setValue calls.
    const QSignalBlocker columns(m_columns);
    const QSignalBlocker rows(m_rows);
    m_columns->setValue(grid.columns());
    m_rows->setValue(grid.rows());
    m_recorder->setKeys(m_store.gridKeys());

    // The preview is replaced, not updated. Deleting the card also takes it out of the page's
    // layout, and the pointer is cleared because no new card follows when there is no main
    // display.
    delete m_previewCard;
    m_previewCard = nullptr;
    if (const std::optional<Display> display = main(m_state.displays())) {
        auto* preview = new Card(orvane::tr("preview.title"));
        auto* centred = new QHBoxLayout;
        centred->addStretch(1);
        // The grid canvas in its card style, at most 360 × 200 in the area's proportions.
        const Rect& area = display->usableFrame;
        const QSize size = GridCanvas::fitted(area, QSize(360, 200)).size();
        auto* frame = new QWidget;
        // The canvas is placed by hand, not by a layout, so the frame needs a fixed size of its
        // own. The stretches on both sides keep it in the middle.
        frame->setFixedSize(size);
        GridScene scene;
        scene.grid = grid;
        scene.area = area;
        scene.style = GridCanvasStyle::card;
        auto* canvas = new GridCanvas(scene, std::nullopt, frame);
        canvas->setGeometry(QRect(QPoint(0, 0), size));
        centred->addWidget(frame);
        centred->addStretch(1);
        preview->addContent(centred);
        m_previewCard = preview;
        add(preview);
    }
}

}  // namespace orvane
