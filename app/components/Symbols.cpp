// Symbols.cpp: the shapes of the symbol images, in a unit square scaled to the target.
#include "app/components/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace orvane {

namespace {

// The outline of a line drawing of the given width, so that every symbol is one filled path
// (strokes and cut-outs then combine with plain path arithmetic).
QPainterPath stroked(const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QPainterPath disc(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath checkmarkCircleFill() {
    QPainterPath check(QPointF(0.29, 0.52));
    check.lineTo(0.44, 0.66);
    check.lineTo(0.71, 0.36);
    // Subtracting the tick leaves a real hole, so whatever lies behind the symbol shows through
    // and one colour is enough to draw it.
    return disc({0.5, 0.5}, 0.46).subtracted(stroked(check, 0.09));
}

// A filled disc with a cross cut out: "clear".
QPainterPath xmarkCircleFill() {
    QPainterPath cross = line({0.33, 0.33}, {0.67, 0.67});
    cross.addPath(line({0.67, 0.33}, {0.33, 0.67}));
    return disc({0.5, 0.5}, 0.46).subtracted(stroked(cross, 0.09));
}

// Two short arrows pointing at the centre from the upper left and the lower right: "shrunk".
QPainterPath arrowsInCircleFill() {
    // The first three lines are one arrow, its shaft and two head strokes meeting at the tip
    // (0.45, 0.45). The other three mirror it through the centre, each coordinate being 1 minus
    // its counterpart, so 0.27 becomes 0.73; change both halves together.
    QPainterPath arrows = line({0.27, 0.27}, {0.45, 0.45});
    arrows.addPath(line({0.45, 0.45}, {0.45, 0.31}));
    arrows.addPath(line({0.45, 0.45}, {0.31, 0.45}));
    arrows.addPath(line({0.73, 0.73}, {0.55, 0.55}));
    arrows.addPath(line({0.55, 0.55}, {0.55, 0.69}));
    arrows.addPath(line({0.55, 0.55}, {0.69, 0.55}));
    return disc({0.5, 0.5}, 0.46).subtracted(stroked(arrows, 0.075));
}

QPainterPath exclamationTriangleFill() {
    QPainterPath triangle(QPointF(0.5, 0.1));
    triangle.lineTo(0.93, 0.88);
    triangle.lineTo(0.07, 0.88);
    // Closing the path gives the left edge an outline as well; left open, the stroke would skip
    // that edge and the corners at its ends would not be joined.
    triangle.closeSubpath();
    // Filling the triangle together with its round-joined outline rounds its corners.
    QPainterPath shape = triangle.united(stroked(triangle, 0.08));
    QPainterPath mark;
    // The corner radius is half the bar's width, which makes its ends semicircles. The bar ends at
    // 0.64 and the dot starts at 0.695, so the two stay apart.
    mark.addRoundedRect(QRectF(0.455, 0.36, 0.09, 0.28), 0.045, 0.045);
    mark.addPath(disc({0.5, 0.75}, 0.055));
    return shape.subtracted(mark);
}

QPainterPath macWindow() {
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.07, 0.17, 0.86, 0.66), 0.1, 0.1);
    QPainterPath shape = stroked(frame, 0.07);
    // The line ends on the centre of the frame's stroke, so its round caps stay within that stroke
    // and do not stick out at the sides.
    shape.addPath(stroked(line({0.07, 0.35}, {0.93, 0.35}), 0.07));
    return shape.simplified();
}

QPainterPath display() {
    QPainterPath screen;
    screen.addRoundedRect(QRectF(0.07, 0.12, 0.86, 0.58), 0.06, 0.06);
    QPainterPath shape = stroked(screen, 0.07);
    // The stand starts just below the screen's lower edge at 0.7, near enough for the two strokes
    // to overlap and leave no gap.
    shape.addPath(stroked(line({0.5, 0.72}, {0.5, 0.86}), 0.07));
    shape.addPath(stroked(line({0.32, 0.87}, {0.68, 0.87}), 0.07));
    return shape.simplified();
}

// An arrow that points left at the top and turns back from the right: "go back".
QPainterPath arrowUturnBackward() {
    // The shaft starts at the arrow's tip, where both head strokes also begin. With both control
    // points at x 0.9 the curve bulges only to x 0.825, halfway along.
    QPainterPath shaft(QPointF(0.16, 0.32));
    shaft.lineTo(0.6, 0.32);
    shaft.cubicTo(0.9, 0.32, 0.9, 0.8, 0.6, 0.8);
    shaft.lineTo(0.36, 0.8);
    shaft.addPath(line({0.16, 0.32}, {0.33, 0.15}));
    shaft.addPath(line({0.16, 0.32}, {0.33, 0.49}));
    return stroked(shaft, 0.08).simplified();
}

QPainterPath sliderHorizontal3() {
    QPainterPath shape;
    // Each pair is a row's y followed by the x of its knob.
    const std::array<std::pair<double, double>, 3> rows{{{0.22, 0.66}, {0.5, 0.34}, {0.78, 0.58}}};
    for (const auto& [y, knob] : rows) {
        shape.addPath(stroked(line({0.08, y}, {0.92, y}), 0.06));
        shape.addPath(disc({knob, y}, 0.1));
    }
    return shape.simplified();
}

QPainterPath power() {
    QPainterPath ring;
    const QRectF circle(0.15, 0.2, 0.7, 0.7);
    // Qt counts these degrees anticlockwise from three o'clock, so the arc runs from 120 by way of
    // the left, bottom and right to 420, that is 60, and leaves a 60 degree gap at the top for the
    // vertical stroke. Without arcMoveTo, arcTo would first draw a line from the path's current
    // position.
    ring.arcMoveTo(circle, 120);
    ring.arcTo(circle, 120, 300);
    ring.addPath(line({0.5, 0.1}, {0.5, 0.5}));
    return stroked(ring, 0.08).simplified();
}

// The main window's sidebar: the add menu's "plus", and the grid, general and about pages.
QPainterPath plus() {
    QPainterPath cross = line({0.5, 0.18}, {0.5, 0.82});
    cross.addPath(line({0.18, 0.5}, {0.82, 0.5}));
    return stroked(cross, 0.11).simplified();
}

QPainterPath squareGrid3x3() {
    QPainterPath cells;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Cells of 0.22 repeat every 0.28, leaving gaps of 0.06; the last one runs from 0.66
            // to 0.88.
            cells.addRoundedRect(QRectF(0.1 + column * 0.28, 0.1 + row * 0.28, 0.22, 0.22), 0.04,
                                 0.04);
        }
    }
    return cells;
}

QPainterPath gearshape() {
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        // Eight teeth stand 45 degrees apart. Each spoke ends at radius 0.42 and its cap adds
        // 0.065, so the wheel reaches 0.485 and stays inside the unit square.
        const double angle = i * 3.14159265358979 / 4;
        teeth.addPath(line({0.5 + 0.3 * std::cos(angle), 0.5 + 0.3 * std::sin(angle)},
                           {0.5 + 0.42 * std::cos(angle), 0.5 + 0.42 * std::sin(angle)}));
    }
    // The hub hole is cut last, because uniting the body disc afterwards would fill it again.
    return stroked(teeth, 0.13).united(disc({0.5, 0.5}, 0.33)).subtracted(disc({0.5, 0.5}, 0.13));
}

QPainterPath infoCircle() {
    QPainterPath ring = disc({0.5, 0.5}, 0.44).subtracted(disc({0.5, 0.5}, 0.36));
    ring.addPath(stroked(line({0.5, 0.46}, {0.5, 0.72}), 0.09));
    ring.addPath(disc({0.5, 0.31}, 0.055));
    return ring.simplified();
}

struct Entry {
    std::string_view name;
    // A function rather than a finished path, which lets the table be constexpr; the path is built
    // anew at each paint.
    QPainterPath (*shape)();
};

// The size must grow with each added symbol. A size larger than the list would leave entries with
// an empty name and a null shape.
constexpr std::array<Entry, 13> entries{{
    {"checkmark.circle.fill", checkmarkCircleFill},
    {"arrow.down.right.and.arrow.up.left.circle.fill", arrowsInCircleFill},
    {"exclamationmark.triangle.fill", exclamationTriangleFill},
    {"macwindow", macWindow},
    {"display", display},
    {"arrow.uturn.backward", arrowUturnBackward},
    {"slider.horizontal.3", sliderHorizontal3},
    {"power", power},
    {"xmark.circle.fill", xmarkCircleFill},
    {"plus", plus},
    {"square.grid.3x3", squareGrid3x3},
    {"gearshape", gearshape},
    {"info.circle", infoCircle},
}};

// Returns null for an unknown name. has() and paint() both look names up here, so they cannot
// disagree.
const Entry* find(std::string_view name) {
    const auto* it = std::find_if(entries.begin(), entries.end(),
                                  [&](const Entry& e) { return e.name == name; });
    return it == entries.end() ? nullptr : it;
}

}  // namespace

bool Symbols::has(std::string_view name) {
    return find(name) != nullptr;
}

bool Symbols::paint(QPainter& painter, const QRectF& rect, std::string_view name,
                    const QColor& colour) {
    const Entry* entry = find(name);
    if (!entry) {
        return false;
    }
    const double side = std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The translation comes before the scaling so that it is measured in the target's units. For a
    // rectangle 30 by 20 at the origin, side is 20 and the square starts at (5, 0); the unit point
    // (0.5, 0.5) then lands on the centre, (15, 10).
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side, side);
    painter.fillPath(entry->shape(), colour);
    painter.restore();
    return true;
}

// The name is copied into a std::string, so the caller's characters need not outlive the
// constructor.
SymbolImage::SymbolImage(std::string_view name, Theme::Colour colour, QSize size, QWidget* parent)
    : QWidget(parent), m_name(name), m_colour(colour), m_size(size) {
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is resolved at each paint, so a repaint after a palette change picks the right
    // variant with nothing to update.
    Symbols::paint(painter, QRectF(rect()), m_name, shownColour());
}

}  // namespace orvane
