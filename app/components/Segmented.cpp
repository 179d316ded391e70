// Segmented.cpp: the segmented control's geometry, drawing and input.
#include "app/components/Segmented.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {
// Draws equally wide options in a capsule and turns clicks and arrow keys into calls of m_select.
// The input handlers don't change m_selection themselves; a choice shows once setSelection is
// called with it. Painting and hit testing both use optionRect, so the area drawn is the area that
// reacts.
constexpr int padding = 2;
constexpr int labelMargin = 10;
constexpr int fontSize = 12;
}  // namespace

Segmented::Segmented(QStringList labels, std::optional<int> selection,
                     std::function<void(int)> select, QWidget* parent)
    : QWidget(parent), m_labels(std::move(labels)), m_select(std::move(select)) {
    // Done in the body because isValid reads m_labels, which must be filled first.
    m_selection = isValid(selection) ? selection : std::nullopt;
    setFont(systemFont(fontSize, QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    describeSelection();
}

void Segmented::describeSelection() {
    // Assistive technologies read the selected option in the control's description.
    setAccessibleDescription(
        m_selection ? orvane::tr("segmented.selected", m_labels.at(*m_selection)) : QString());
}

bool Segmented::isValid(std::optional<int> index) const {
    return index && *index >= 0 && *index < m_labels.size();
}

void Segmented::setSelection(std::optional<int> selection) {
    // An index out of range clears the selection instead of leaving the old one.
    const std::optional<int> shown = isValid(selection) ? selection : std::nullopt;
    if (shown != m_selection) {
        m_selection = shown;
        describeSelection();
        update();
    }
}

QSize Segmented::sizeHint() const {
    int widest = 0;
    for (const auto& label : m_labels) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(label));
    }
    const auto count = static_cast<int>(m_labels.size());
    // Every option gets the widest label's room: three options with a widest label of 40 need 4 +
    // 3 × 60 = 184.
    return {2 * padding + count * (widest + 2 * labelMargin), fontMetrics().height() + 8};
}

QRectF Segmented::optionRect(int index) const {
    if (!isValid(index)) {
        return {};
    }
    const QRectF inner = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    // The check above also rules out a division by zero, since no index is valid without labels.
    const double width = inner.width() / static_cast<double>(m_labels.size());
    return {inner.left() + width * index, inner.top(), width, inner.height()};
}

// Points in the padding hit nothing. On an edge shared by two options the lower index wins, as
// QRectF::contains counts edges as inside.
std::optional<int> Segmented::optionAt(QPoint point) const {
    for (int i = 0; i < m_labels.size(); ++i) {
        if (optionRect(i).contains(point)) {
            return i;
        }
    }
    return std::nullopt;
}

void Segmented::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.fillPath(capsule, Theme::track().resolved(palette()));
    if (m_selection) {
        const QRectF chip = optionRect(*m_selection);
        QPainterPath selected;
        selected.addRoundedRect(chip, chip.height() / 2, chip.height() / 2);
        painter.fillPath(selected, Theme::chip().resolved(palette()));
        painter.strokePath(selected, QPen(Theme::cardStroke().resolved(palette()), 0.5));
    }
    // Names the Active group outright, so the text keeps its colour when the window is inactive.
    const QColor text =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const QColor unselected = Theme::secondary().resolved(palette());
    for (int i = 0; i < m_labels.size(); ++i) {
        painter.setPen(i == m_selection ? text : unselected);
        painter.drawText(optionRect(i), Qt::AlignCenter, m_labels[i]);
    }
    if (hasFocus()) {
        painter.strokePath(capsule, Theme::focusRing(palette()));
    }
}

// Pressing another button forgets a pending press, so the release that follows chooses nothing.
void Segmented::mousePressEvent(QMouseEvent* event) {
    m_pressed =
        event->button() == Qt::LeftButton ? optionAt(event->position().toPoint()) : std::nullopt;
}

void Segmented::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<int> released = optionAt(event->position().toPoint());
    // m_pressed is tested first because two empty optionals compare equal; a press and release in
    // the padding would otherwise dereference none.
    const bool chosen = m_pressed && released == m_pressed;
    m_pressed.reset();
    if (chosen && m_select) {
        m_select(*released);
    }
}

void Segmented::keyPressEvent(QKeyEvent* event) {
    const auto count = static_cast<int>(m_labels.size());
    // Calling an empty std::function throws, and with no options the clamp below would yield -1.
    if (count == 0 || !m_select) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Without a selection the keys start from option 0, so Right asks for 1 and Left for 0. At
    // either end the same index is requested again.
    const int current = m_selection.value_or(0);
    switch (event->key()) {
        case Qt::Key_Left:
            m_select(std::max(0, current - 1));
            break;
        case Qt::Key_Right:
            m_select(std::min(count - 1, current + 1));
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace orvane
