// FileProblemCard.cpp: the card's content by problem.
#include "app/settings/FileProblemCard.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/components/Card.h"
#include "app/components/Note.h"
#include "app/components/ThemeText.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

// Shows the state of the layout file as one card, rebuilt from four values of the store: the file
// problem, a file set aside, unapplied edits and recovery copies. Signals from the store lead to
// refresh(), which drops the old card and builds a new one, or hides the widget when all four are
// empty. Buttons call the store or open a folder and leave the card alone; it changes when the
// store signals again. Starting over goes through a confirmation first.
void showFolderOf(const std::filesystem::path& file) {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string())));
}

}  // namespace

// Exempts only Unsaved, so a new kind of problem would block editing until it is exempted here
// too. refresh() also asks this before it offers a recovery copy.
bool blocksEditing(const LayoutStore& store) {
    const auto& problem = store.fileProblem();
    return problem && !std::holds_alternative<LayoutStore::FileProblem::Unsaved>(problem->value);
}

FileProblemCard::FileProblemCard(LayoutStore& store, QWidget* parent)
    : QWidget(parent), m_store(store) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // Each of the four values refresh() reads has its signal connected here; without one, the card
    // would go stale.
    connect(&store, &LayoutStore::fileProblemChanged, this, &FileProblemCard::refresh);
    connect(&store, &LayoutStore::setAsideFileChanged, this, &FileProblemCard::refresh);
    connect(&store, &LayoutStore::unappliedEditsChanged, this, &FileProblemCard::refresh);
    connect(&store, &LayoutStore::recoveryCopiesChanged, this, &FileProblemCard::refresh);
    refresh();
}

// The pointers last only until a later refresh(), which has the card they belong to deleted.
QList<QPushButton*> FileProblemCard::buttons() const {
    return m_card ? m_card->findChildren<QPushButton*>() : QList<QPushButton*>();
}

QString FileProblemCard::noteText() const {
    QStringList texts;
    if (m_card) {
        for (const Note* note : m_card->findChildren<Note*>()) {
            texts.push_back(note->text());
        }
    }
    return texts.join(QLatin1Char('\n'));
}

void FileProblemCard::askToStartOver() {
    // A second request finds the open box and adds no other; the QPointer is null again once
    // WA_DeleteOnClose has deleted it.
    if (m_confirmation) {
        return;
    }
    m_confirmation =
        new QMessageBox(QMessageBox::Warning, orvane::tr("file.title"),
                        orvane::tr("file.startOver.confirm"), QMessageBox::NoButton, this);
    QPushButton* confirm =
        m_confirmation->addButton(orvane::tr("file.startOver"), QMessageBox::DestructiveRole);
    QPushButton* cancel =
        m_confirmation->addButton(orvane::tr("updates.cancel"), QMessageBox::RejectRole);
    // Return keeps the file: only a deliberate choice throws it aside.
    m_confirmation->setDefaultButton(cancel);
    m_confirmation->setEscapeButton(cancel);
    m_confirmation->setAttribute(Qt::WA_DeleteOnClose);
    connect(confirm, &QPushButton::clicked, this, [this] { m_store.startOver(); });
    m_confirmation->setWindowModality(Qt::WindowModal);
    m_confirmation->open();
}

void FileProblemCard::refresh() {
    // The card's own button may have caused this change: it goes once its click is over.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
        // Cleared at once: the old card lives on until the event loop deletes it, and buttons()
        // and noteText() must not find it.
        m_card = nullptr;
    }
    const auto& problem = m_store.fileProblem();
    const auto& setAside = m_store.setAsideFile();
    const auto& unapplied = m_store.unappliedEdits();
    const auto& copies = m_store.recoveryCopies();
    if (!problem && !setAside && unapplied.isEmpty() && copies.empty()) {
        hide();
        return;
    }
    // With only a set-aside file to report, the card has no title.
    m_card = new Card(problem || !unapplied.isEmpty() || !copies.empty()
                          ? std::optional(orvane::tr("file.title"))
                          : std::nullopt);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char* key, auto action) {
        auto* b = new QPushButton(orvane::tr(key));
        b->setFont(systemFont(11));
        connect(b, &QPushButton::clicked, this, action);
        actions->addWidget(b);
    };
    const auto retry = [this] { m_store.load(); };
    if (problem) {
        if (const auto* unreadable =
                std::get_if<LayoutStore::FileProblem::Unreadable>(&problem->value)) {
            m_card->addContent(
                new Note(unreadable->error.kind == LayoutRepositoryError::Kind::newerVersion
                             ? orvane::tr("file.newerVersion", unreadable->error.version)
                             : orvane::tr("file.unreadable")));
            button("file.retry", retry);
            button("file.startOver", [this] { askToStartOver(); });
        } else if (const auto* unsaved =
                       std::get_if<LayoutStore::FileProblem::Unsaved>(&problem->value)) {
            m_card->addContent(new Note(orvane::tr("file.unsaved", unsaved->description), true));
        } else {
            // Unreadable and Unsaved are ruled out by now; std::get throws if the value is
            // anything but NotSetAside.
            const auto& notSetAside =
                std::get<LayoutStore::FileProblem::NotSetAside>(problem->value);
            m_card->addContent(new Note(orvane::tr("file.notSetAside", notSetAside.description)));
            button("file.retry", retry);
        }
    } else if (setAside) {
        // A copy of the path, because the click comes after refresh() has returned, when the
        // store's own value may have changed.
        const std::filesystem::path file = *setAside;
        m_card->addContent(new Note(
            orvane::tr("file.setAside", QString::fromStdString(file.filename().string()))));
        button("file.show", [file] { showFolderOf(file); });
    }
    if (!unapplied.isEmpty()) {
        m_card->addContent(
            new Note(orvane::tr("file.unapplied", unapplied.join(QStringLiteral(", "))), true));
    }
    // The newest recovery copy, to be taken once the file can be written.
    if (!copies.empty() && !blocksEditing(m_store)) {
        const std::filesystem::path copy = copies.back();
        m_card->addContent(
            new Note(orvane::tr("file.recovery", QString::fromStdString(copy.string()))));
        button("file.recover", [this, copy] { m_store.recover(copy); });
        // With a set-aside file and no problem, the row already has a "file.show" button. With an
        // unsaved problem the set-aside branch was skipped, so the copy brings its own.
        if (!setAside || problem) {
            button("file.show", [copy] { showFolderOf(copy); });
        }
    }
    actions->addStretch(1);
    m_card->addContent(actions);
    layout()->addWidget(m_card);
    show();
}

}  // namespace orvane
