// PanelRowList.h: the panel's layout rows, each made when it first scrolls into view.
#pragma once

#include <QList>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace orvane {

// A column of rows of known heights, `spacing` apart, inside a scroll area's viewport. A row's
// widget is made (by `make`, which the list calls with the row's index) when the row first comes
// within a screen's height of the viewport, and is kept until the list goes; so a library of
// any size costs at the panel's opening only the rows it shows. Rows made later are put into
// the focus chain after the row before them, so Tab walks them in order.
class PanelRowList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelRowList)

public:
    using MakeRow = std::function<QWidget*(std::size_t index)>;

    // Makes the rows that a viewport as tall as the screen shows at the top.
    PanelRowList(const std::vector<int>& heights, int spacing, MakeRow make,
                 QWidget* parent = nullptr);

    // The rows made so far, with their indexes, in order.
    [[nodiscard]] std::vector<std::pair<std::size_t, QWidget*>> madeRows() const;
    // Row `index`, made now if it is not yet. REQUIRES: index < count().
    QWidget* row(std::size_t index);
    [[nodiscard]] std::size_t count() const { return m_rows.size(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the rows from `top` to `bottom` (in the list's coordinates) and a screen's height
    // on either side.
    void makeRows(int top, int bottom);
    // Makes the rows the viewport shows now.
    void makeShownRows();
    void place(std::size_t index) const;

    std::vector<int> m_tops;  // each row's top, then the end of the last
    std::vector<QWidget*> m_rows;
    MakeRow m_make;
    int m_spacing;
};

}  // namespace orvane
