// Note.cpp: a wrapping label in the note's colour.
#include "app/components/Note.h"

#include <QVBoxLayout>

namespace orvane {

// Holds one ThemeLabel whose colour is chosen once, from the error flag, at construction. The text
// and colour getters ask that label, so no second copy can fall out of step.
Note::Note(const QString& text, bool isError, QWidget* parent)
    : QWidget(parent),
      m_label(new ThemeLabel(text, systemFont(12), {isError ? systemRed() : Theme::secondary()})),
      m_isError(isError) {
    m_label->setWordWrap(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_label);
}

QString Note::text() const {
    return m_label->text();
}

QColor Note::shownColour() const {
    return m_label->shownColour();
}

}  // namespace orvane
