// MetricRow.cpp: the label, spacer and value of a card row.
#include "app/components/MetricRow.h"

#include <QHBoxLayout>

#include "app/components/ThemeText.h"

namespace orvane {

MetricRow::MetricRow(const QString& label, QWidget* value, QWidget* parent)
    : QWidget(parent),
      m_label(new ThemeLabel(label, systemFont(13), {Theme::secondary()})),
      m_value(value) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addStretch(1);
    if (value) {
        row->addWidget(value);
    }
}

}  // namespace orvane
