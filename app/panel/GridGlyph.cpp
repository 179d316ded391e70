// GridGlyph.cpp: the panel's grid miniature.
#include "app/panel/GridGlyph.h"

namespace orvane::GridGlyph {

GridScene scene() {
    GridScene scene;
    scene.grid = WindowGrid::standard();
    scene.area = {0, 0, 16, 10};
    // Written out rather than planned, so no spacing is taken off: 8 of the area's 16 units is
    // exactly half.
    scene.result = Rect{0, 0, 8, 10};
    scene.style = GridCanvasStyle::card;
    return scene;
}

GridCanvas* make(QWidget* parent) {
    auto* canvas = new GridCanvas(scene(), std::nullopt, parent);
    canvas->setAccessibleName({});
    canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps Tab and clicks from giving the miniature the focus.
    canvas->setFocusPolicy(Qt::NoFocus);
    return canvas;
}

}  // namespace orvane::GridGlyph
