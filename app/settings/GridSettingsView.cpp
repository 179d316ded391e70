// GridSettingsView.cpp: the grid card, its preview and how they follow the store.
#include "app/settings/GridSettingsView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "app/components/Card.h"
#include "app/components/KeyRecorder.h"
#include "app/components/MetricRow.h"
#include "app/components/Note.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutStore.h"
#include "app/settings/ConflictNote.h"
#include "app/settings/FileProblemCard.h"
#include "app/texts/Localization.h"

namespace orvane {

GridPreview::GridPreview(WindowGrid grid, Display display, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_display(display) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GridPreview::sizeHint() const {
    const Rect& area = m_display.usableFrame;
    if (area.width <= 0 || area.height <= 0) {
        return {360, 200};
    }
    const double scale = std::min(360 / area.width, 200 / area.height);
    return {static_cast<int>(area.width * scale), static_cast<int>(area.height * scale)};
}

void GridPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, 6, 6);
    painter.fillPath(outline, Theme::track().resolved(palette()));
    painter.setClipPath(outline);
    QColor line = Theme::secondary().resolved(palette());
    line.setAlphaF(0.5);
    painter.setPen(QPen(line, 1));
    for (int column = 1; column < m_grid.columns(); ++column) {
        const double x = box.left() + box.width() * column / m_grid.columns();
        painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
    for (int row = 1; row < m_grid.rows(); ++row) {
        const double y = box.top() + box.height() * row / m_grid.rows();
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    painter.setClipping(false);
    painter.setPen(QPen(Theme::cardStroke().resolved(palette()), 1));
    painter.drawPath(outline);
}

namespace {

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
    refresh();
}

void GridSettingsView::refresh() {
    m_gridCard->setEnabled(!blocksEditing(m_store));
    const WindowGrid grid = m_store.grid();
    const QSignalBlocker columns(m_columns);
    const QSignalBlocker rows(m_rows);
    m_columns->setValue(grid.columns());
    m_rows->setValue(grid.rows());
    m_recorder->setKeys(m_store.gridKeys());

    delete m_previewCard;
    m_previewCard = nullptr;
    if (const std::optional<Display> display = main(m_state.displays())) {
        auto* preview = new Card(orvane::tr("preview.title"));
        auto* centred = new QHBoxLayout;
        centred->addStretch(1);
        centred->addWidget(new GridPreview(grid, *display));
        centred->addStretch(1);
        preview->addContent(centred);
        m_previewCard = preview;
        add(preview);
    }
}

}  // namespace orvane
