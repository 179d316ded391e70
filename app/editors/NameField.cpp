// NameField.cpp: drafts on every edit, saved when the field ends editing or goes away.
#include "app/editors/NameField.h"

#include <QHideEvent>

#include "app/components/ThemeText.h"
#include "app/logic/LayoutStore.h"
#include "app/texts/Localization.h"
#include "app/texts/Utf8Text.h"

namespace orvane {

NameField::NameField(const Uuid& id, LayoutStore& store, QWidget* parent)
    : QLineEdit(parent), m_id(id), m_store(store) {
    setMaximumWidth(260);
    setMinimumWidth(160);
    setFont(systemFont(13));
    setPlaceholderText(orvane::tr("layout.name"));
    setAccessibleName(orvane::tr("layout.name"));
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_store.rename(m_id, text.toStdString()); });
    // Return and the loss of focus both end editing.
    connect(this, &QLineEdit::editingFinished, this, [this] { m_store.finishRenaming(); });
    refresh();
}

NameField::~NameField() {
    // Leaving the page or deleting the layout: a name typed here is not lost.
    disconnect(this, nullptr, this, nullptr);
    m_store.finishRenaming();
}

void NameField::refresh() {
    const auto layout = m_store.layout(m_id);
    const QString name = layout ? fromUtf8(m_store.name(*layout)) : QString();
    if (text() != name) {
        setText(name);
    }
}

void NameField::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    if (!event->spontaneous()) {
        m_store.finishRenaming();
    }
}

}  // namespace orvane
