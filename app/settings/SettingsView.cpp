// SettingsView.cpp: the page stack.
#include "app/settings/SettingsView.h"

namespace orvane {

// Stacks a page's items from the top down in one vertical layout and reports the height they need.
PageContent::PageContent(QWidget* parent) : QWidget(parent), m_stack(new QVBoxLayout(this)) {
    m_stack->setContentsMargins(12, 12, 12, 12);
    m_stack->setSpacing(8);
    m_stack->setAlignment(Qt::AlignTop);
}

void PageContent::add(QWidget* item) {
    m_stack->addWidget(item);
}

void PageContent::add(QLayout* item) {
    m_stack->addLayout(item);
}

int PageContent::fittingHeight(int width) const {
    // Wrapped text gets taller as the page gets narrower, so the width counts when an item depends
    // on it; otherwise the size hint is enough. Both results include the margins.
    if (m_stack->hasHeightForWidth()) {
        return m_stack->totalHeightForWidth(width);
    }
    return m_stack->totalSizeHint().height();
}

}  // namespace orvane
