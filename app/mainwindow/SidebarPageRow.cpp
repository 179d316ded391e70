// SidebarPageRow.cpp: drawing a page row.
#include "app/mainwindow/SidebarPageRow.h"

#include <QPainter>
#include <QPainterPath>

#include "app/components/Symbols.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"

namespace orvane {

namespace {

// Draws a sidebar page's button from its selected flag, fixed at construction. The size hint and
// the painting share the same font helper and symbol side, so their paddings must change together.
// Painting lays the box first, then the symbol and the title over it.
QFont titleFont(bool selected) {
    return systemFont(13, selected ? QFont::DemiBold : QFont::Normal);
}

constexpr int symbolSide = 15;

}  // namespace

void paintSidebarRowBox(QPainter& painter, const QWidget& row, bool selected) {
    // Saved and restored so that the caller's painter keeps its own render hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(row.rect());
    if (selected) {
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, Theme::accentFill());
    }
    if (row.hasFocus()) {
        // On the accent's fill an accent ring would not show: a selected row's is drawn inside
        // it in its white text colour.
        QPainterPath ring;
        // A selected row's 1.5-point pen, centred 2.25 inside the edge, covers 1.5 to 3 points in;
        // the radius shrinks to 5.75 to stay concentric with the box.
        const double inset = selected ? 2.25 : 0.75;
        ring.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), 8 - inset, 8 - inset);
        painter.strokePath(ring, selected ? QPen(Qt::white, 1.5) : Theme::focusRing(row.palette()));
    }
    painter.restore();
}

SidebarPageRow::SidebarPageRow(const QString& title, std::string_view symbol, bool isSelected,
                               std::function<void()> select, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_isSelected(isSelected) {
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // `select` must hold a function: calling an empty one throws std::bad_function_call.
    connect(this, &QAbstractButton::clicked, this, [select = std::move(select)] { select(); });
}

QSize SidebarPageRow::sizeHint() const {
    // Measured in semibold even when unselected, so selection does not change the hint.
    const QFontMetrics metrics(titleFont(true));
    return {8 + symbolSide + 8 + metrics.horizontalAdvance(text()) + 8,
            std::max(metrics.height(), symbolSide) + 12};
}

void SidebarPageRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSidebarRowBox(painter, *this, m_isSelected);
    const QColor colour = m_isSelected ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    const QRectF symbol(8, (height() - symbolSide) / 2.0, symbolSide, symbolSide);
    Symbols::paint(painter, symbol, m_symbol,
                   m_isSelected ? colour : Theme::secondary().resolved(palette()));
    painter.setFont(titleFont(m_isSelected));
    painter.setPen(colour);
    // The title starts at 8 + 15 + 8 = 31 and is width() - 39 wide, leaving 8 points at the right;
    // longer text is elided.
    const QRectF title(symbol.right() + 8, 0, width() - symbol.right() - 16, height());
    painter.drawText(
        title, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, title.width()));
}

}  // namespace orvane
