// WelcomeView.cpp: the welcome page's steps.
#include "app/settings/WelcomeView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/components/Card.h"
#include "app/components/Note.h"
#include "app/components/RowList.h"
#include "app/components/ShortcutStatus.h"
#include "app/components/ThemeText.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

// The gap between a layout's name and its shortcut, and between two rows.
constexpr int columnSpacing = 12;
constexpr int rowSpacing = 6;

QFont nameFont() {
    return systemFont(13);
}

QFont keysFont() {
    return systemFont(13, QFont::Medium);
}

// The labels of a row: one line of either font.
int rowHeight() {
    return std::max(QFontMetrics(nameFont()).height(), QFontMetrics(keysFont()).height());
}

}  // namespace

WelcomeView::WelcomeView(LayoutStore& store, ShortcutSetup& setup, std::function<void()> done,
                         QWidget* parent)
    : PageContent(parent),
      m_store(store),
      m_status(new ShortcutStatus(setup)),
      m_layouts(new QVBoxLayout),
      m_done(new QPushButton(orvane::tr("welcome.done"))) {
    auto* title = new ThemeLabel(orvane::tr("welcome.title"), systemFont(17, QFont::DemiBold));
    auto* detail = new ThemeLabel(orvane::tr("welcome.detail"), systemFont(13));
    detail->setWordWrap(true);
    add(title);
    add(detail);

    auto* step1 = new Card(orvane::tr("welcome.step1"));
    step1->addContent(m_status);
    add(step1);

    auto* step2 = new Card(orvane::tr("welcome.step2"));
    step2->addContent(new Note(orvane::tr("welcome.step2.detail")));
    m_layouts->setContentsMargins(0, 0, 0, 0);
    step2->addContent(m_layouts);
    add(step2);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_done->setDefault(true);
    m_done->setAutoDefault(true);
    row->addWidget(m_done);
    add(row);
    connect(m_done, &QPushButton::clicked, this, [done = std::move(done)] {
        if (done) {
            done();
        }
    });
    // Return finishes the page wherever the focus is, unless a button has it and takes the key.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* finish = new QShortcut(keys, this);
        connect(finish, &QShortcut::activated, m_done, &QPushButton::click);
    }
    connect(&store, &LayoutStore::layoutsChanged, this, &WelcomeView::refreshLayouts);
    refreshLayouts();
}

QList<QPair<QString, QString>> WelcomeView::listedLayouts() const {
    QList<QPair<QString, QString>> listed;
    for (const auto& [index, row] : m_list->madeRows()) {
        const auto labels = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        listed.append({labels.value(0) ? labels[0]->text() : QString(),
                       labels.value(1) ? labels[1]->text() : QString()});
    }
    return listed;
}

void WelcomeView::refreshLayouts() {
    delete m_list;
    const std::vector<int> heights(m_store.layouts().size(), rowHeight());
    m_list = new RowList(heights, rowSpacing, [this](std::size_t index) {
        auto* row = new QWidget;
        const auto& layouts = m_store.layouts();
        // The library may have changed since the list was made: the refresh follows.
        if (index >= layouts.size()) {
            return row;
        }
        const WindowLayout& layout = layouts[index];
        auto* columns = new QHBoxLayout(row);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(columnSpacing);
        // A long name gives way to the page's width; its tooltip then holds the whole name.
        auto* name = new ThemeLabel(QString::fromStdString(m_store.name(layout)), nameFont());
        name->setElided(true);
        columns->addWidget(name, 1);
        if (layout.keys) {
            columns->addWidget(
                new ThemeLabel(KeyNames::name(*layout.keys), keysFont(), {Theme::secondary()}));
        }
        return row;
    });
    m_layouts->addWidget(m_list);
}

}  // namespace orvane
