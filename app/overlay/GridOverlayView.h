// GridOverlayView.h: the grid overlay's content on one display: the canvas and the hint.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "app/canvas/GridCanvas.h"
#include "app/overlay/GridOverlayModel.h"
#include "model/Display.h"

namespace orvane {

// The model's grid over one display's usable area in the overlay style: the selection when it
// is on this display, where the window would land with the model's spacing and its size, the
// window's current frame where it reaches this display, and on the key display a hint at the
// bottom centre. A drag selects on this display and its release commits. It follows the
// model's selection.
//
// `backdrop`, when not null, is what the desktop showed under the display's usable area before
// the overlay opened: the grid is drawn over it where no compositor blends the window over the
// desktop.
class GridOverlayView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridOverlayView)

public:
    GridOverlayView(GridOverlayModel& model, Display display, std::function<void()> commit,
                    QImage backdrop = {}, QWidget* parent = nullptr);

    // The scene drawn from the model now.
    [[nodiscard]] GridScene scene() const;
    [[nodiscard]] GridCanvas& canvas() const { return *m_canvas; }
    // The hint, present on the key display only.
    [[nodiscard]] QWidget* hint() const { return m_hint; }
    [[nodiscard]] const Display& display() const { return m_display; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    [[nodiscard]] std::optional<Rect> plan(const GridRegion& region) const;

    GridOverlayModel& m_model;
    Display m_display;
    std::function<void()> m_commit;
    GridCanvas* m_canvas;
    QWidget* m_hint = nullptr;
};

}  // namespace orvane
