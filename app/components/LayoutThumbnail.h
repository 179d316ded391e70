// LayoutThumbnail.h: the miniature of what an action does, drawn over miniatures of the displays.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

#include "model/Display.h"
#include "model/Geometry.h"
#include "model/Spacing.h"
#include "model/WindowAction.h"

class QPainter;

namespace orvane {

// What a thumbnail shows, in global coordinates: the screens to draw, where an imaginary window
// stands before the action (`origin`) and where the action puts it (`result`).
struct ThumbnailScene {
    std::vector<Display> screens;
    std::optional<Rect> origin;
    std::optional<Rect> result;

    // The scene of `action` with `main` the main display among `displays`. With U the main
    // display's usable frame, every plan uses LayoutPlanner::frame at step 0, and `result` is
    // none when planning fails:
    // - place: screens [main]; no origin; result planned with U as the window on [main];
    // - center: screens [main]; origin at (6 %, 8 %) of U, 42 % × 50 % of it; result planned
    //   from the origin on [main];
    // - moveToDisplay: screens are all displays when there are two or more, else main and an
    //   imaginary neighbour (id main.id + 1, wrapping; frame and usable frame moved one frame
    //   width right for `next`, left for `previous`, which comes first in the list); origin at
    //   (12 %, 15 %) of U, 50 % × 60 % of it; result planned from the origin on the screens.
    ThumbnailScene(const WindowAction& action, const Display& main,
                   const std::vector<Display>& displays, const Spacing& spacing);
    ThumbnailScene(std::vector<Display> screens, std::optional<Rect> origin,
                   std::optional<Rect> result);

    // The union of the screens' frames; the null rectangle when there are none.
    [[nodiscard]] Rect bounds() const;

    // The parts of a display's frame outside its usable frame, in the order top, bottom, left,
    // right, each only when both its width and height are greater than 0 (none for a display
    // whose usable frame is its frame). Top is the side of smaller y.
    [[nodiscard]] static std::vector<Rect> margins(const Display& display);

    friend bool operator==(const ThumbnailScene&, const ThumbnailScene&) = default;
};

// How a scene's bounds fit a space of width W and height H: scaled by s = min(H / b.height,
// W / b.width) with its proportions kept, and centred.
struct ThumbnailMapping {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
    Rect bounds;

    // REQUIRES: bounds with a width and height greater than 0.
    ThumbnailMapping(const Rect& bounds, QSizeF space);

    // A global rectangle in the space: (ox + s (x − b.minX), oy + s (y − b.minY), max(1, s w),
    // max(1, s h)); no mapped side is thinner than 1 point.
    [[nodiscard]] QRectF map(const Rect& rect) const;
};

// A LayoutThumbnail, drawn in any space: the view below paints with this, and so can others.
struct ThumbnailDrawing {
    WindowAction action;
    std::vector<Display> displays;
    Spacing spacing;
    double cornerRadius = 3;
    // The thumbnail sits on an accent-coloured background (a selected sidebar row).
    bool isOnAccent = false;

    // The two colours: C for the screens (white at 30 % on accent, else `track`) and A for the
    // window (white on accent, else `accent` at 85 %), in the palette's light or dark variant.
    [[nodiscard]] QColor screenColour(const QPalette& palette) const;
    [[nodiscard]] QColor windowColour(const QPalette& palette) const;

    // Draws the scene into `space`, from back to front: each screen and its margin strips in C,
    // clipped to a rounded rectangle of `cornerRadius`; the origin as a dashed outline (1 point,
    // 2 on and 1.5 off) in A at 70 %; the result filled with A, both with radius
    // max(1, cornerRadius − 1). Draws nothing when the displays have no main display (an empty
    // list) or the scene has no area.
    void paint(QPainter& painter, const QRectF& space, const QPalette& palette) const;

    friend bool operator==(const ThumbnailDrawing&, const ThumbnailDrawing&) = default;
};

// The thumbnail as a view that fills the space it is given; it lets clicks through.
//
//   new LayoutThumbnail({layout.action, state.displays(), store.spacing(), 3, false});
class LayoutThumbnail final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutThumbnail)

public:
    explicit LayoutThumbnail(ThumbnailDrawing drawing, QWidget* parent = nullptr);

    [[nodiscard]] const ThumbnailDrawing& drawing() const { return m_drawing; }
    void setDrawing(ThumbnailDrawing drawing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThumbnailDrawing m_drawing;
};

}  // namespace orvane
