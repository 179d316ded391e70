// ToggleRow.cpp: the switch's drawing and the row around it.
#include "app/components/ToggleRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/components/Theme.h"
#include "app/components/ThemeText.h"

namespace orvane {

// Paints a capsule switch from its checked state and lays it out at the far end of a labelled row.
// The button base class does the flipping and painting only reads the result. The row forwards the
// user's clicks as its own signal, while its setter changes the state silently.
Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 32 by 18 the inset track is 31 by 17 and the knob 14 wide, so the knob's left edge is at
    // 2 when off and at 31.5 - 1.5 - 14 = 16 when on.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(track, radius, radius);
    QColor fill = isChecked() ? Theme::accentFill() : Theme::track().resolved(palette());
    // Only the track fades when disabled; the knob keeps its full white.
    if (!isEnabled()) {
        fill.setAlphaF(fill.alphaF() * 0.5f);
    }
    painter.fillPath(capsule, fill);
    const double knob = track.height() - 3;
    const double x = isChecked() ? track.right() - 1.5 - knob : track.left() + 1.5;
    const QRectF knobRect(x, track.top() + 1.5, knob, knob);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
    if (hasFocus()) {
        painter.strokePath(capsule, Theme::focusRing(palette()));
    }
}

// Both children are created without a parent; adding them to the row's layout makes the row their
// owner.
ToggleRow::ToggleRow(const QString& label, bool isOn, QWidget* parent)
    : QWidget(parent), m_label(new ThemeLabel(label, systemFont(13))), m_switch(new Switch) {
    m_switch->setChecked(isOn);
    m_switch->setAccessibleName(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addStretch(1);
    row->addWidget(m_switch);
    // clicked() fires for the user's flips only, never for setOn().
    connect(m_switch, &Switch::clicked, this, &ToggleRow::toggled);
}

bool ToggleRow::isOn() const {
    return m_switch->isChecked();
}

void ToggleRow::setOn(bool on) {
    m_switch->setChecked(on);
}

}  // namespace orvane
