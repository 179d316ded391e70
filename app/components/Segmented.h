// Segmented.h: a row of equal buttons on a capsule track, one of which is selected.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace orvane {

// One button per option, all of the same width, on a capsule filled with `track` and padded 2;
// the selected option sits on a `chip` capsule. Pressing an option calls `select` with its
// index; the shown selection changes only through setSelection(), so it always shows what the
// owner holds. Callers keep the list of values and map indices to them. Its accessible
// description says which option is selected ("segmented.selected"); callers give it a name.
//
//   Segmented kinds({tr("kind.place"), tr("kind.center"), tr("kind.moveToDisplay")}, 0,
//                   [&](int i) { changeKind(allKinds[i]); });
class Segmented final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Segmented)

public:
    // `selection` none, or out of range, selects nothing.
    Segmented(QStringList labels, std::optional<int> selection, std::function<void(int)> select,
              QWidget* parent = nullptr);

    [[nodiscard]] const QStringList& labels() const { return m_labels; }
    [[nodiscard]] std::optional<int> selection() const { return m_selection; }
    void setSelection(std::optional<int> selection);

    // The option under a point of the widget; none outside every option.
    [[nodiscard]] std::optional<int> optionAt(QPoint point) const;
    // Where an option's button lies; an empty rectangle for an index out of range.
    [[nodiscard]] QRectF optionRect(int index) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] bool isValid(std::optional<int> index) const;
    void describeSelection();

    QStringList m_labels;
    std::optional<int> m_selection;
    std::function<void(int)> m_select;
    std::optional<int> m_pressed;
};

}  // namespace orvane
