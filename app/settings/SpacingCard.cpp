// SpacingCard.cpp: the spacing field and switch.
#include "app/settings/SpacingCard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "app/components/Card.h"
#include "app/components/MetricRow.h"
#include "app/components/Note.h"
#include "app/components/ThemeText.h"
#include "app/components/ToggleRow.h"
#include "app/logic/LayoutStore.h"
#include "app/settings/FileProblemCard.h"
#include "app/texts/Localization.h"

namespace orvane {

// Edits the two parts of the store's spacing: the points and whether the screen's edges are
// included. The store takes both parts at once, so each control sends its own new value with the
// other one as stored. Finished text goes through commit, which parses and clamps it; refresh then
// writes the stored spacing back into the field and the switch, as it also does on the store's
// signals.
SpacingCard::SpacingCard(LayoutStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_points(new QLineEdit),
      m_edges(new ToggleRow(orvane::tr("spacing.edges"), store.spacing().includesScreenEdges)) {
    m_points->setFixedWidth(60);
    m_points->setAlignment(Qt::AlignRight);
    m_points->setAccessibleName(orvane::tr("spacing.points"));
    auto* value = new QWidget;
    auto* valueRow = new QHBoxLayout(value);
    valueRow->setContentsMargins(0, 0, 0, 0);
    valueRow->setSpacing(6);
    valueRow->addWidget(m_points);
    valueRow->addWidget(
        new ThemeLabel(orvane::tr("unit.points"), systemFont(13), {Theme::secondary()}));

    auto* card = new Card(orvane::tr("spacing.title"));
    card->addContent(new MetricRow(orvane::tr("spacing.points"), value));
    card->addContent(m_edges);
    card->addContent(new Note(orvane::tr("spacing.detail")));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(card);

    // editingFinished comes on Return or when the field loses focus, not on each key, so
    // half-typed numbers are not stored.
    connect(m_points, &QLineEdit::editingFinished, this, [this] { commit(m_points->text()); });
    connect(m_edges, &ToggleRow::toggled, this, [this](bool on) {
        m_store.setSpacing({m_store.spacing().points, on});
        m_edges->setOn(m_store.spacing().includesScreenEdges);
    });
    connect(&store, &LayoutStore::spacingChanged, this, &SpacingCard::refresh);
    connect(&store, &LayoutStore::fileProblemChanged, this, &SpacingCard::refresh);
    refresh();
}

void SpacingCard::commit(const QString& text) {
    bool ok = false;
    const QLocale locale = Language::shared().locale();
    const qlonglong typed = locale.toLongLong(text.trimmed(), &ok);
    if (ok) {
        // Clamps while the number is still 64 bits wide, so that the cast to int cannot overflow:
        // 5000000000 becomes 200 and -5 becomes 0.
        const int points = static_cast<int>(std::clamp<qlonglong>(typed, 0, maximumPoints));
        m_store.setSpacing({points, m_store.spacing().includesScreenEdges});
    }
    // Needed after a failed parse, where no store signal follows, and after a clamp to the value
    // already stored: with 200 stored, typing 999 must show 200 again.
    refresh();
}

void SpacingCard::refresh() {
    setEnabled(!blocksEditing(m_store));
    QLocale locale = Language::shared().locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString shown = locale.toString(m_store.spacing().points);
    // setText moves the cursor to the end and clears the field's undo history, so text that is
    // already right is left alone.
    if (m_points->text() != shown) {
        m_points->setText(shown);
    }
    m_edges->setOn(m_store.spacing().includesScreenEdges);
}

}  // namespace orvane
