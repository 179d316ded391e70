// FooterButton.cpp: the footer button's layout, hover fill and drawing.
#include "app/components/FooterButton.h"

#include <QPainter>
#include <QPainterPath>

#include "app/components/Symbols.h"
#include "app/components/Theme.h"
#include "app/components/ThemeText.h"

namespace orvane {

namespace {
// Lays out and paints a symbol followed by a title. sizeHint and paintEvent use the same paddings
// and gap, and both take the symbol's side from the font's height, so they must change together.
// The enter and leave events only keep m_hovered, which paintEvent reads to choose the fill.
constexpr int padX = 6;
constexpr int padY = 4;
constexpr int gap = 4;
constexpr double radius = 6;
}  // namespace

FooterButton::FooterButton(const QString& title, std::string_view symbol,
                           std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol) {
    setText(title);
    setAccessibleName(title);
    setFont(systemFont(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // Calling an empty std::function throws, so without an action nothing is connected.
    if (action) {
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }
}

QSize FooterButton::sizeHint() const {
    const int symbolSide = fontMetrics().height();
    // With a font height of 16 and a title 50 wide this is 12 + 16 + 4 + 50 = 82 by 24.
    return {2 * padX + symbolSide + gap + fontMetrics().horizontalAdvance(text()),
            2 * padY + fontMetrics().height()};
}

void FooterButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // isDown also fills the box when the button is pressed from the keyboard, with the pointer
    // elsewhere.
    if (m_hovered || isDown()) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(box, Theme::cardFill().resolved(palette()));
    }
    const QColor colour = Theme::secondary().resolved(palette());
    const int symbolSide = fontMetrics().height();
    const QRectF symbolRect(padX, (height() - symbolSide) / 2.0, symbolSide, symbolSide);
    Symbols::paint(painter, symbolRect.adjusted(1, 1, -1, -1), m_symbol, colour);
    painter.setPen(colour);
    // The rectangle reaches past the right edge, which does no harm: the text is aligned left, so
    // only its left side counts.
    painter.drawText(QRectF(symbolRect.right() + gap, 0, width(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
        painter.strokePath(ring, Theme::focusRing(palette()));
    }
}

void FooterButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    // m_hovered is this class's own flag, so the repaint has to be asked for.
    update();
}

void FooterButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

}  // namespace orvane
