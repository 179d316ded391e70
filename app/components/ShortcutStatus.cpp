// ShortcutStatus.cpp: the status row and its notes, rebuilt whenever the setup changes.
#include "app/components/ShortcutStatus.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/components/FocusPassing.h"
#include "app/components/MetricRow.h"
#include "app/components/Note.h"
#include "app/components/ThemeText.h"
#include "app/logic/ShortcutSetup.h"
#include "app/texts/Localization.h"

namespace orvane {

// Shows the setup's status as a labelled row with an install button, and stacks explanatory notes
// below it. The setup's signals and the language signal all lead to refresh(), which reads the
// whole state again and rewrites texts, colours, button and notes, so no handler depends on which
// signal came first. A click only asks the setup to install; the row changes when the setup
// reports back.
ShortcutStatus::ShortcutStatus(ShortcutSetup& setup, QWidget* parent)
    : QWidget(parent),
      m_setup(setup),
      m_status(new ThemeLabel(QString(), systemFont(13, QFont::Medium))),
      m_install(new QPushButton) {
    m_install->setFont(systemFont(11));
    auto* value = new QWidget;
    auto* valueRow = new QHBoxLayout(value);
    valueRow->setContentsMargins(0, 0, 0, 0);
    valueRow->setSpacing(8);
    valueRow->addWidget(m_status, 0, Qt::AlignVCenter);
    valueRow->addWidget(m_install, 0, Qt::AlignVCenter);

    auto* row = new MetricRow(orvane::tr("shortcut.status"), value);
    m_label = row->label();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(row);
    m_notes = new QVBoxLayout;
    m_notes->setSpacing(4);
    stack->addLayout(m_notes);

    connect(m_install, &QPushButton::clicked, this, [this] { m_setup.install(); });
    connect(&setup, &ShortcutSetup::statusChanged, this, &ShortcutStatus::refresh);
    connect(&setup, &ShortcutSetup::isInstallingChanged, this, &ShortcutStatus::refresh);
    connect(&setup, &ShortcutSetup::installErrorChanged, this, &ShortcutStatus::refresh);
    connect(&Language::shared(), &Language::stringsChanged, this, &ShortcutStatus::refresh);
    // The status label and button were made without text and the notes layout is empty, so this
    // first call fills them. It uses m_label and m_notes and must stay after both are set.
    refresh();
}

QStringList ShortcutStatus::noteTexts() const {
    QStringList texts;
    for (int i = 0; i < m_notes->count(); ++i) {
        if (const auto* note = qobject_cast<Note*>(m_notes->itemAt(i)->widget())) {
            texts.append(note->text());
        }
    }
    return texts;
}

void ShortcutStatus::refresh() {
    const std::optional<MoverStatus> status = m_setup.status();
    m_label->setText(orvane::tr("shortcut.status"));
    if (!status) {
        m_status->setText(orvane::tr("shortcut.checking"));
        m_status->setColour({Theme::secondary()});
    } else if (*status == MoverStatus::ready) {
        m_status->setText(orvane::tr("shortcut.ready"));
        m_status->setColour({Theme::positive()});
    } else if (*status == MoverStatus::awaitingLogin) {
        m_status->setText(orvane::tr("shortcut.awaitingLogin"));
        m_status->setColour({Theme::secondary()});
    } else {
        // This branch takes every status not handled above, so a value added to MoverStatus would
        // show as unavailable, in red, until it gets a branch of its own.
        m_status->setText(orvane::tr(*status == MoverStatus::notInstalled
                                         ? "shortcut.notInstalled"
                                         : "shortcut.unavailable"));
        m_status->setColour({systemRed()});
    }
    m_install->setText(orvane::tr("shortcut.install"));
    // Once installed (ready, or waiting for the next login) there is nothing to install.
    const bool installed = status == MoverStatus::ready || status == MoverStatus::awaitingLogin;
    // This has to come before the button is hidden or disabled, since Qt takes the keyboard focus
    // off a widget as soon as either happens.
    if (installed || m_setup.isInstalling()) {
        passFocusOn(*m_install);
    }
    // An empty status compares unequal to both values, so the button is visible while the status
    // is still being checked.
    m_install->setVisible(!installed);
    m_install->setEnabled(!m_setup.isInstalling());

    // Deleting a layout item does not delete its widget, so both go, the widget first because it
    // is reached through the item. takeAt(0) returns null once the layout is empty, which ends the
    // loop.
    while (QLayoutItem* item = m_notes->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (status == MoverStatus::unavailable) {
        m_notes->addWidget(new Note(orvane::tr("shortcut.unavailable.detail")));
    }
    if (status == MoverStatus::awaitingLogin) {
        m_notes->addWidget(new Note(orvane::tr("shortcut.awaitingLogin.detail")));
    } else if (status != MoverStatus::ready) {
        // An unavailable status reaches this line too and so gets two notes, its own and then this
        // one.
        m_notes->addWidget(new Note(orvane::tr("shortcut.install.detail")));
    }
    // The error does not depend on the status: its note follows whatever notes the status
    // produced.
    if (const auto& error = m_setup.installError()) {
        m_notes->addWidget(new Note(orvane::tr("shortcut.install.failed", *error), true));
    }
}

}  // namespace orvane
