// SidebarLayoutRow.h: one layout in the main window's sidebar, which can be dragged to reorder.
#pragma once

#include <QAbstractButton>
#include <QPoint>

#include <functional>
#include <optional>
#include <vector>

#include "app/components/RowTexts.h"
#include "model/Display.h"
#include "model/WindowLayout.h"

namespace orvane {

class LayoutStore;

// A row of the sidebar: a 30 × 18 thumbnail, the layout's shown name (the draft while it is
// being renamed; 13 points, semibold and white when selected) and its shortcut (11 points,
// medium; white at 85 % when selected, else `secondary`), padded 8 × 6 on a rounded rectangle
// filled with `accentFill` when selected. Clicking calls `select`.
//
// Reordering: the row can be dragged, carrying its layout's id as text; a dropped text that is
// another layout's id moves that layout to this row's place. While a drag hovers over it the row
// shows an insertion mark along its top edge. Its context menu, and the actions it offers
// assistive technologies ("layout.moveUp" and "layout.moveDown" beside press), move it up or
// down by one.
// REQUIRES: `store` outlives the row.
class SidebarLayoutRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarLayoutRow)

public:
    SidebarLayoutRow(WindowLayout layout, LayoutStore& store, std::vector<Display> displays,
                     bool isSelected, std::function<void()> select, QWidget* parent = nullptr);

    [[nodiscard]] const WindowLayout& layout() const { return m_layout; }
    [[nodiscard]] bool isSelected() const { return m_isSelected; }
    [[nodiscard]] bool isTargeted() const { return m_isTargeted; }
    // The name and the shortcut shown now.
    [[nodiscard]] QString shownName() const;
    [[nodiscard]] std::optional<QString> shownKeys() const;
    // The name and keys as drawn at the row's width: the keys give way first.
    [[nodiscard]] RowTexts shownTexts() const;

    // What a drop of `text` on the row does: moves the layout it names to this row's place and
    // answers true, or refuses (false) a text that is no layout id or is this row's own.
    bool drop(const QString& text);
    // Whether the layout can move by `offset` places (-1 up, 1 down): not up from the first
    // place, not down from the last.
    [[nodiscard]] bool canMove(int offset) const;
    // Moves the layout by `offset` places, as the store's move does; the row may be deleted
    // meanwhile.
    void move(int offset);
    // The context menu's two items, enabled as canMove() says. The caller owns the menu.
    [[nodiscard]] class QMenu* contextMenu();

    // Told true when a drag of this row starts and false once it has ended, so that the rows
    // are not rebuilt (and this one deleted) while the drag runs.
    void setOnDragging(std::function<void(bool)> onDragging) {
        m_onDragging = std::move(onDragging);
    }

    // Every row's height.
    [[nodiscard]] static int rowHeight();
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setTargeted(bool targeted);
    [[nodiscard]] std::optional<std::size_t> place() const;

    WindowLayout m_layout;
    LayoutStore& m_store;
    std::vector<Display> m_displays;
    bool m_isSelected;
    bool m_isTargeted = false;
    std::optional<QPoint> m_pressedAt;
    std::function<void(bool)> m_onDragging;
};

}  // namespace orvane
