// RowList.h: a column of rows in a scroll area, each made when it first comes near the view.
#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace orvane {

// Rows of known heights, `spacing` apart, somewhere inside a scroll area (the panel's layouts,
// the sidebar's). A row's widget is made (by `make`, called with the row's index) when the row
// first comes within a screen's height of what the scroll area shows, and is kept until the
// list goes: a library of any size costs only the rows in view. Rows made later are put into the
// focus chain after the row before them, so Tab walks them in order.
class RowList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowList)

public:
    using MakeRow = std::function<QWidget*(std::size_t index)>;

    // Makes the rows that a view as tall as the screen shows at the top.
    RowList(const std::vector<int>& heights, int spacing, MakeRow make, QWidget* parent = nullptr);

    // The rows made so far, with their indexes, in order.
    [[nodiscard]] std::vector<std::pair<std::size_t, QWidget*>> madeRows() const;
    // Row `index`, made now if it is not yet. REQUIRES: index < count().
    QWidget* row(std::size_t index);
    [[nodiscard]] std::size_t count() const { return m_rows.size(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Follows the scroll area this list is in, once it is in one.
    void watchScrollArea();
    // Makes the rows from `top` to `bottom` (in the list's coordinates) and a screen's height
    // on either side.
    void makeRows(int top, int bottom);
    // Makes the rows the scroll area shows now.
    void makeShownRows();
    void place(std::size_t index) const;

    std::vector<int> m_tops;  // each row's top, then the end of the last
    std::vector<QWidget*> m_rows;
    MakeRow m_make;
    int m_spacing;
    QPointer<QScrollArea> m_area;
    // The area's viewport, compared by address alone: its events still come while the area is
    // being destroyed, when the area can no longer be asked for it.
    QPointer<QWidget> m_viewport;
};

}  // namespace orvane
