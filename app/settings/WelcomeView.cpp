// WelcomeView.cpp: the welcome page's steps.
#include "app/settings/WelcomeView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

#include "app/components/Card.h"
#include "app/components/Note.h"
#include "app/components/ShortcutStatus.h"
#include "app/components/ThemeText.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"

namespace orvane {

WelcomeView::WelcomeView(LayoutStore& store, ShortcutSetup& setup, std::function<void()> done,
                         QWidget* parent, std::optional<int> listedHeight)
    : PageContent(parent),
      m_store(store),
      m_status(new ShortcutStatus(setup)),
      m_layouts(new QGridLayout),
      m_done(new QPushButton(orvane::tr("welcome.done"))),
      m_listedHeight(listedHeight) {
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
    m_layouts->setHorizontalSpacing(12);
    m_layouts->setVerticalSpacing(6);
    m_layouts->setColumnStretch(2, 1);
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
    for (int row = 0; row < m_layouts->rowCount(); ++row) {
        const auto text = [&](int column) {
            QLayoutItem* item = m_layouts->itemAtPosition(row, column);
            const auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
            return label ? label->text() : QString();
        };
        if (m_layouts->itemAtPosition(row, 0)) {
            listed.append({text(0), text(1)});
        }
    }
    return listed;
}

void WelcomeView::refreshLayouts() {
    while (QLayoutItem* item = m_layouts->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A row is at least a line of its font and the spacing below it.
    const int pitch = QFontMetrics(systemFont(13)).height() + m_layouts->verticalSpacing();
    int row = 0;
    for (const WindowLayout& layout : m_store.layouts()) {
        if (m_listedHeight && row * pitch > *m_listedHeight) {
            break;
        }
        // A long name gives way to the page's width; its tooltip then holds the whole name.
        auto* name = new ThemeLabel(QString::fromStdString(m_store.name(layout)), systemFont(13));
        name->setElided(true);
        m_layouts->addWidget(name, row, 0);
        if (layout.keys) {
            m_layouts->addWidget(
                new ThemeLabel(KeyNames::name(*layout.keys), systemFont(13, QFont::Medium),
                               {Theme::secondary()}),
                row, 1);
        }
        ++row;
    }
}

}  // namespace orvane
