// UpdatesCard.cpp: the status row, the automatic switch and the confirmation.
#include "app/settings/UpdatesCard.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/components/Card.h"
#include "app/components/Note.h"
#include "app/components/ThemeText.h"
#include "app/components/ToggleRow.h"
#include "app/logic/MainThread.h"
#include "app/logic/Updates.h"
#include "app/texts/Localization.h"
#include "app/texts/UpdateStatusText.h"

namespace orvane {

// Shows the updater's status and turns clicks into requests to it. The check button does not start
// a check: it sets the confirming flag, whose change signal runs followConfirming, and the
// question opened there starts the check if it is accepted. The flag lives in the updater, so
// other code can raise the question the same way. Status and automatic changes go through refresh,
// which sets the labels and buttons from the updater's current state.
UpdatesCard::UpdatesCard(Updates& updates, QWidget* parent)
    : QWidget(parent),
      m_updates(updates),
      m_status(new ThemeLabel(QString(), systemFont(13))),
      m_download(new QPushButton(orvane::tr("updates.download"))),
      m_check(new QPushButton(orvane::tr("updates.check"))),
      m_automatic(new ToggleRow(orvane::tr("updates.automatic"), updates.isAutomatic())) {
    m_status->setWordWrap(true);
    m_download->setFont(systemFont(11));
    m_check->setFont(systemFont(11));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_status, 1, Qt::AlignVCenter);
    row->addWidget(m_download, 0, Qt::AlignVCenter);
    row->addWidget(m_check, 0, Qt::AlignVCenter);

    auto* card = new Card(orvane::tr("updates.title"));
    card->addContent(row);
    card->addContent(m_automatic);
    card->addContent(new Note(orvane::tr("updates.detail")));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(card);

    connect(m_download, &QPushButton::clicked, this, [this] { m_updates.download(); });
    connect(m_check, &QPushButton::clicked, this, [this] { m_updates.setConfirming(true); });
    connect(m_automatic, &ToggleRow::toggled, this, [this](bool on) {
        m_updates.setAutomatic(on);
        // Shows what the updater holds after the request, so the switch goes back if the value was
        // not taken.
        m_automatic->setOn(m_updates.isAutomatic());
    });
    connect(&updates, &Updates::statusChanged, this, &UpdatesCard::refresh);
    connect(&updates, &Updates::isAutomaticChanged, this, &UpdatesCard::refresh);
    connect(&updates, &Updates::isConfirmingChanged, this, &UpdatesCard::followConfirming);
    refresh();
    // Asked for before the card existed (the tray menu's Check for Updates opens the page and
    // asks at once): shown once the card is in its window.
    MainThread::post([this] { followConfirming(); }, this);
}

void UpdatesCard::refresh() {
    const Updates::Status& status = m_updates.status();
    m_status->setText(updateStatusText(status));
    // The colour is set for every status, so the red of a failure does not stay when the next
    // status is none.
    m_status->setColour(isUpdateFailure(status) ? TextColour{systemRed()} : TextColour{});
    m_download->setVisible(std::holds_alternative<Updates::Available>(status));
    // A second check cannot be asked for here while one runs or a download is under way. The
    // button stays visible but disabled, whereas the download button is hidden unless a version is
    // available.
    m_check->setEnabled(!std::holds_alternative<Updates::Checking>(status) &&
                        !std::holds_alternative<Updates::Downloading>(status));
    m_automatic->setOn(m_updates.isAutomatic());
}

// Makes the dialog match the confirming flag and can be called repeatedly. With the flag down it
// closes an open dialog; with the flag up it opens one unless one is already there, as when both
// the change signal and the posted call arrive.
void UpdatesCard::followConfirming() {
    if (!m_updates.isConfirming()) {
        if (m_confirmation) {
            m_confirmation->close();
        }
        return;
    }
    if (m_confirmation) {
        return;
    }
    m_confirmation = new QMessageBox(QMessageBox::Question, orvane::tr("updates.warning.title"),
                                     orvane::tr("updates.detail"), QMessageBox::NoButton, this);
    m_confirmation->setInformativeText(QString());
    QPushButton* confirm =
        m_confirmation->addButton(orvane::tr("updates.warning.confirm"), QMessageBox::AcceptRole);
    m_confirmation->addButton(orvane::tr("updates.cancel"), QMessageBox::RejectRole);
    m_confirmation->setDefaultButton(confirm);
    // The dialog deletes itself when closed, and the QPointer then becomes null by itself, so the
    // next request builds a new one.
    m_confirmation->setAttribute(Qt::WA_DeleteOnClose);
    m_confirmation->setWindowModality(Qt::WindowModal);
    // clicked covers the confirming button alone, while finished comes however the dialog is
    // closed. Lowering the flag there lets the next click on the check button raise it again.
    connect(confirm, &QPushButton::clicked, this, [this] { m_updates.check(true); });
    connect(m_confirmation, &QMessageBox::finished, this,
            [this] { m_updates.setConfirming(false); });
    // open() returns at once instead of waiting for an answer, so the result arrives through the
    // two connections above.
    m_confirmation->open();
}

}  // namespace orvane
