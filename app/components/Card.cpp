// Card.cpp: the card's stack and its rounded, bordered background.
#include "app/components/Card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/components/Theme.h"
#include "app/components/ThemeText.h"

namespace orvane {

// Builds a card as one vertical stack and paints the rounded box behind it. The title row, if
// there is one, enters the stack first, so whatever addContent appends lies below it. Without a
// title m_titleRow stays null, which is what setTrailing tests.
Card::Card(std::optional<QString> title, QWidget* parent)
    : QWidget(parent), m_stack(new QVBoxLayout(this)) {
    m_stack->setContentsMargins(12, 12, 12, 12);
    m_stack->setSpacing(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (title) {
        m_titleRow = new QHBoxLayout;
        m_titleRow->setContentsMargins(0, 0, 0, 0);
        m_title = new ThemeLabel(*title, systemFont(12, QFont::DemiBold), {Theme::secondary()});
        m_titleRow->addWidget(m_title);
        m_titleRow->addStretch(1);
        m_stack->addLayout(m_titleRow);
    }
}

void Card::addContent(QWidget* content) {
    m_stack->addWidget(content);
}

void Card::addContent(QLayout* content) {
    m_stack->addLayout(content);
}

void Card::setTrailing(QWidget* trailing) {
    if (!m_titleRow) {
        delete trailing;
        return;
    }
    // Deleting the old view also takes it out of the row's layout; a null `trailing` therefore
    // just clears the place.
    delete m_trailing;
    m_trailing = trailing;
    if (trailing) {
        // Added after the stretch, so the view sits at the far end of the row.
        m_titleRow->addWidget(trailing);
    }
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colours are resolved at each paint, so a changed palette shows at the next one.
    paintRoundedBox(painter, QRectF(rect()), 14, Theme::cardFill().resolved(palette()),
                    Theme::cardStroke().resolved(palette()), 0.5);
}

void paintRoundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                     const QColor& stroke, double strokeWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(rect, radius, radius);
    painter.fillPath(box, fill);
    // A line centred on an edge inset by half its width lies wholly inside the box.
    const double half = strokeWidth / 2;
    QPainterPath edge;
    // The radius shrinks with the inset to keep both corners concentric: a width of 0.5 and radius
    // 14 give an inset of 0.25 and radius 13.75.
    edge.addRoundedRect(rect.adjusted(half, half, -half, -half), radius - half, radius - half);
    painter.strokePath(edge, QPen(stroke, strokeWidth));
    painter.restore();
}

}  // namespace orvane
