// LayoutEditor.cpp: the layout page, kept in step with the store, the displays and the language.
#include "app/editors/LayoutEditor.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "app/components/Card.h"
#include "app/components/KeyRecorder.h"
#include "app/components/MetricRow.h"
#include "app/components/ThemeText.h"
#include "app/editors/ActionEditor.h"
#include "app/editors/NameField.h"
#include "app/editors/NoteSlot.h"
#include "app/logic/AppState.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/MainThread.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

// Duplicate and delete wait while the file on disk is unusable or still in the way, since
// nothing can be saved; a failed save does not stop them.
bool blocksSaving(const std::optional<LayoutStore::FileProblem>& problem) {
    return problem && !std::holds_alternative<LayoutStore::FileProblem::Unsaved>(problem->value);
}

QPushButton* smallButton(const QString& title) {
    auto* button = new QPushButton(title);
    button->setFont(systemFont(11));
    return button;
}

}  // namespace

LayoutEditor::LayoutEditor(const Uuid& id, LayoutStore& store, AppState& state, QWidget* parent)
    : PageContent(parent), m_id(id), m_store(store), m_state(state) {
    build();
    for (auto changed : {&LayoutStore::layoutsChanged, &LayoutStore::nameDraftChanged,
                         &LayoutStore::conflictsChanged, &LayoutStore::fileProblemChanged,
                         &LayoutStore::spacingChanged, &LayoutStore::gridChanged}) {
        connect(&m_store, changed, this, &LayoutEditor::refresh);
    }
    connect(&m_state, &AppState::displaysChanged, this, &LayoutEditor::refresh);
    // Every text is made again in the new language; what is stored stays as it is.
    connect(&Language::shared(), &Language::stringsChanged, this, [this] {
        // The old page may save a name draft as it goes, which must not reach the old views.
        QWidget* old = std::exchange(m_content, nullptr);
        delete old;
        build();
    });
}

LayoutEditor::~LayoutEditor() {
    // The name field saves a pending draft as it goes; the page no longer follows the store.
    disconnect(&m_store, nullptr, this, nullptr);
}

void LayoutEditor::build() {
    m_content = new QWidget;
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    m_unsaved = new NoteSlot;
    stack->addWidget(m_unsaved);
    auto* card = new Card(orvane::tr("layout.title"));
    m_nameField = new NameField(m_id, m_store);
    card->addContent(new MetricRow(orvane::tr("layout.name"), m_nameField));
    m_recorder = new KeyRecorder(m_store, [this](std::optional<KeyCombination> keys) {
        m_store.update(m_id, [&keys](WindowLayout& layout) { layout.keys = keys; });
    });
    card->addContent(new MetricRow(orvane::tr("keys.label"), m_recorder));
    m_conflict = new NoteSlot;
    card->addContent(m_conflict);
    stack->addWidget(card);

    Binding<WindowAction> action{[this] {
                                     const auto layout = m_store.layout(m_id);
                                     return layout ? layout->action : WindowAction::center();
                                 },
                                 [this](const WindowAction& a) {
                                     m_store.update(
                                         m_id, [&a](WindowLayout& layout) { layout.action = a; });
                                 }};
    m_actionEditor = new ActionEditor(std::move(action), m_store, m_state,
                                      [this](ActionKind kind) { m_store.change(m_id, kind); });
    stack->addWidget(m_actionEditor);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 0, 4, 0);
    m_duplicate = smallButton(orvane::tr("layout.duplicate"));
    m_delete = smallButton(orvane::tr("layout.delete"));
    buttons->addWidget(m_duplicate);
    buttons->addStretch(1);
    buttons->addWidget(m_delete);
    stack->addLayout(buttons);
    connect(m_duplicate, &QPushButton::clicked, this, &LayoutEditor::duplicate);
    connect(m_delete, &QPushButton::clicked, this, &LayoutEditor::askToDelete);

    add(m_content);
    refresh();
}

void LayoutEditor::refresh() {
    const auto layout = m_store.layout(m_id);
    if (!m_content || !layout) {
        // Being rebuilt, or deleted: the main window is about to show another section.
        return;
    }
    m_nameField->refresh();
    m_recorder->setKeys(layout->keys);
    const auto conflict = m_store.conflicts().find(KeyCommand::runLayout(m_id));
    m_conflict->show(
        conflict == m_store.conflicts().end()
            ? std::nullopt
            : std::optional(NoteText{KeyNames::text(conflict->second, m_store), true}));
    m_actionEditor->refresh();
    const auto* unsaved =
        m_store.fileProblem()
            ? std::get_if<LayoutStore::FileProblem::Unsaved>(&m_store.fileProblem()->value)
            : nullptr;
    m_unsaved->show(
        unsaved ? std::optional(NoteText{orvane::tr("file.unsaved", unsaved->description), true})
                : std::nullopt);
    const bool blocked = blocksSaving(m_store.fileProblem());
    const QString why = blocked ? orvane::tr("file.problem.short") : QString();
    for (QPushButton* button : {m_duplicate, m_delete}) {
        button->setEnabled(!blocked);
        button->setToolTip(why);
    }
}

void LayoutEditor::showEvent(QShowEvent* event) {
    PageContent::showEvent(event);
    if (m_state.renaming() == m_id) {
        m_state.setRenaming(std::nullopt);
        m_nameField->setFocus(Qt::OtherFocusReason);
        m_nameField->selectAll();
    }
}

void LayoutEditor::duplicate() {
    if (const auto copy = m_store.duplicate(m_id)) {
        m_state.setRenaming(*copy);
        m_state.setSection(MainSection::layout(*copy));
    }
}

void LayoutEditor::askToDelete() {
    const auto layout = m_store.layout(m_id);
    if (!layout || m_confirmation) {
        return;
    }
    // The stored name, not a draft being typed.
    const QString title = orvane::tr("layout.delete.confirm", layout->name);
    m_confirmation =
        new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    QPushButton* destroy =
        m_confirmation->addButton(orvane::tr("layout.delete"), QMessageBox::DestructiveRole);
    QPushButton* cancel =
        m_confirmation->addButton(orvane::tr("layout.delete.cancel"), QMessageBox::RejectRole);
    m_confirmation->setDefaultButton(cancel);
    m_confirmation->setEscapeButton(cancel);
    connect(m_confirmation, &QMessageBox::finished, this, [this, destroy] {
        const bool confirmed = m_confirmation->clickedButton() == destroy;
        m_confirmation->deleteLater();
        m_confirmation = nullptr;
        if (confirmed) {
            // After the dialog's own signal: deleting the layout may close this page at once.
            MainThread::post([this] { confirmDelete(); }, this);
        }
    });
    m_confirmation->open();
}

void LayoutEditor::confirmDelete() {
    if (m_confirmation) {
        m_confirmation->deleteLater();
        m_confirmation = nullptr;
    }
    // Last: the main window may close this page when the layout goes.
    m_store.deleteLayout(m_id);
}

}  // namespace orvane
