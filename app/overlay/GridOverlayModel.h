// GridOverlayModel.h: what the grid overlay shows while it is up: grid, displays, window,
// selection.
#pragma once

#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Display.h"
#include "model/Spacing.h"
#include "model/WindowGrid.h"
#include "model/WindowSnapshot.h"

namespace orvane {

// Made when the overlay opens, dropped when it closes. Only the selection changes meanwhile; it
// publishes a change only when the new value differs. Main thread only.
class GridOverlayModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridOverlayModel)

public:
    // The selected cells and the display they are on: one selection over all displays.
    struct Selection {
        std::uint32_t display = 0;
        GridRegion cells;
        friend bool operator==(const Selection&, const Selection&) = default;
    };

    GridOverlayModel(WindowGrid grid, Spacing spacing, std::vector<Display> displays,
                     WindowSnapshot window, std::uint32_t keyDisplay, QObject* parent = nullptr);

    [[nodiscard]] const WindowGrid& grid() const { return m_grid; }
    [[nodiscard]] const Spacing& spacing() const { return m_spacing; }
    [[nodiscard]] const std::vector<Display>& displays() const { return m_displays; }
    [[nodiscard]] const WindowSnapshot& window() const { return m_window; }
    // The display the window is on; its panel takes the keyboard.
    [[nodiscard]] std::uint32_t keyDisplay() const { return m_keyDisplay; }

    [[nodiscard]] const std::optional<Selection>& selection() const { return m_selection; }
    void setSelection(std::optional<Selection> selection);

Q_SIGNALS:
    void selectionChanged();

private:
    WindowGrid m_grid;
    Spacing m_spacing;
    std::vector<Display> m_displays;
    WindowSnapshot m_window;
    std::uint32_t m_keyDisplay;
    std::optional<Selection> m_selection;
};

}  // namespace orvane
