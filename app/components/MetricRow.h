// MetricRow.h: a row of a card with a label on the left and a value view on the right.
#pragma once

#include <QString>
#include <QWidget>

namespace orvane {

class ThemeLabel;

// The label (13 points, `secondary`, one line), a spacer, then the value view, which the row
// takes ownership of. A null value leaves the label alone in the row.
class MetricRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MetricRow)

public:
    MetricRow(const QString& label, QWidget* value, QWidget* parent = nullptr);

    [[nodiscard]] ThemeLabel* label() const { return m_label; }
    // The value view given at construction; nullptr when none was.
    [[nodiscard]] QWidget* value() const { return m_value; }

private:
    ThemeLabel* m_label;
    QWidget* m_value;
};

}  // namespace orvane
