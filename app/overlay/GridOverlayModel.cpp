// GridOverlayModel.cpp: the overlay's observable selection.
#include "app/overlay/GridOverlayModel.h"

namespace orvane {

// Keeps the values of one showing, fixed at construction, beside a selection that starts empty and
// is replaced whole.
GridOverlayModel::GridOverlayModel(WindowGrid grid, Spacing spacing, std::vector<Display> displays,
                                   WindowSnapshot window, std::uint32_t keyDisplay, QObject* parent)
    : QObject(parent),
      m_grid(grid),
      m_spacing(spacing),
      m_displays(std::move(displays)),
      m_window(std::move(window)),
      m_keyDisplay(keyDisplay) {}

void GridOverlayModel::setSelection(std::optional<Selection> selection) {
    if (m_selection == selection) {
        return;
    }
    // Stored before the signal, so that a directly connected slot reading selection() gets the new
    // value.
    m_selection = std::move(selection);
    Q_EMIT selectionChanged();
}

}  // namespace orvane
