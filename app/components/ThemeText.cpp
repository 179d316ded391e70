// ThemeText.cpp: fonts at layout sizes and labels that follow the appearance.
#include "app/components/ThemeText.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace orvane {

QFont systemFont(int size, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

Theme::Colour systemRed() {
    return {QColor::fromRgbF(1.0f, 0.231f, 0.188f), QColor::fromRgbF(1.0f, 0.271f, 0.227f)};
}

QColor TextColour::resolved(const QPalette& palette) const {
    return colour ? colour->resolved(palette) : palette.color(QPalette::WindowText);
}

ThemeLabel::ThemeLabel(const QString& text, const QFont& font, TextColour colour, QWidget* parent)
    : QLabel(text, parent), m_colour(std::move(colour)) {
    setFont(font);
    setTextFormat(Qt::PlainText);
    applyColour();
}

void ThemeLabel::setColour(TextColour colour) {
    m_colour = std::move(colour);
    applyColour();
}

QColor ThemeLabel::shownColour() const {
    return palette().color(QPalette::WindowText);
}

void ThemeLabel::setElided(bool elided) {
    m_elided = elided;
    updateGeometry();
    updateToolTip();
    update();
}

QString ThemeLabel::shownText() const {
    if (!m_elided) {
        return text();
    }
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ThemeLabel::minimumSizeHint() const {
    const QSize hint = QLabel::minimumSizeHint();
    if (!m_elided) {
        return hint;
    }
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
            hint.height()};
}

void ThemeLabel::paintEvent(QPaintEvent* event) {
    if (!m_elided) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

void ThemeLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

void ThemeLabel::updateToolTip() {
    if (m_elided) {
        setToolTip(shownText() == text() ? QString() : text());
    }
}

void ThemeLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) {
        applyColour();
    }
    if (event->type() == QEvent::FontChange) {
        updateToolTip();
    }
}

void ThemeLabel::applyColour() {
    // The colour is resolved against the inherited palette (the parent's), not against this
    // label's own, which already holds the previous variant.
    const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    const QColor wanted = m_colour.resolved(inherited);
    // Disabled, a colour of its own fades; the palette's text colour has a disabled one.
    const QColor faded = m_colour.colour
                             ? Theme::disabled(wanted)
                             : inherited.color(QPalette::Disabled, QPalette::WindowText);
    if (palette().color(QPalette::Active, QPalette::WindowText) == wanted &&
        palette().color(QPalette::Disabled, QPalette::WindowText) == faded) {
        return;  // also ends the PaletteChange that setPalette below sends
    }
    // Only the text colour is the label's own; every other role keeps following the parent.
    QPalette own;
    own.setColor(QPalette::WindowText, wanted);
    own.setColor(QPalette::Disabled, QPalette::WindowText, faded);
    setPalette(own);
}

}  // namespace orvane
