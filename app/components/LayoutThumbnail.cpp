// LayoutThumbnail.cpp: the thumbnail's scene, its fit into the space and its drawing.
#include "app/components/LayoutThumbnail.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <type_traits>

#include "app/components/Theme.h"
#include "app/logic/AppState.h"
#include "model/LayoutPlanner.h"

namespace orvane {

namespace {

// Turns an action into a small picture in two stages: ThumbnailScene plans everything in global
// coordinates, then ThumbnailMapping converts those to the drawing space.
// LayoutThumbnail::paintEvent passes its rectangle and palette to ThumbnailDrawing::paint, which
// builds the scene afresh each time. Nothing is cached, so setDrawing only has to store the new
// value and ask for a repaint. Within a scene the screens and origin must be filled before the
// result, because planning reads both.
std::optional<Rect> planned(const WindowAction& action, const Rect& window,
                            const std::vector<Display>& displays, const Spacing& spacing) {
    const auto frame = LayoutPlanner::frame(action, window, displays, spacing, 0);
    if (!frame) {
        return std::nullopt;
    }
    return *frame;
}

// A rectangle at the given shares of `area`.
Rect share(const Rect& area, double x, double y, double width, double height) {
    return {area.minX() + x * area.width, area.minY() + y * area.height, width * area.width,
            height * area.height};
}

Rect shifted(const Rect& rect, double dx) {
    return {rect.x + dx, rect.y, rect.width, rect.height};
}

// The main display and a neighbour that is not really there, on the side the move goes to.
std::vector<Display> withNeighbour(const Display& main, DisplayDirection direction) {
    // Both frames move by the full frame's width, so the neighbour touches the main display and
    // keeps the same margins. With a main frame 1440 wide at x = 0, `next` puts it at 1440 and
    // `previous` at -1440.
    const double dx = direction == DisplayDirection::next ? main.frame.width : -main.frame.width;
    // Unsigned arithmetic wraps the id past its largest value to 0.
    const Display neighbour{static_cast<std::uint32_t>(main.id + 1u), shifted(main.frame, dx),
                            shifted(main.usableFrame, dx)};
    if (direction == DisplayDirection::next) {
        return {main, neighbour};
    }
    return {neighbour, main};
}

// The smallest rectangle holding both, including any gap between them: {0, 0, 1440, 900} and
// {1440, 0, 1440, 900} give {0, 0, 2880, 900}.
Rect united(const Rect& a, const Rect& b) {
    const double left = std::min(a.minX(), b.minX());
    const double top = std::min(a.minY(), b.minY());
    return {left, top, std::max(a.maxX(), b.maxX()) - left, std::max(a.maxY(), b.maxY()) - top};
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Multiplies the alpha the colour already has instead of replacing it, so an opaque colour taken
// at 0.85 and then at 0.7 ends at 0.595.
QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

}  // namespace

ThumbnailScene::ThumbnailScene(std::vector<Display> screens_, std::optional<Rect> origin_,
                               std::optional<Rect> result_)
    : screens(std::move(screens_)), origin(origin_), result(result_) {}

ThumbnailScene::ThumbnailScene(const WindowAction& action, const Display& main,
                               const std::vector<Display>& displays, const Spacing& spacing) {
    const Rect& usable = main.usableFrame;
    std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, WindowAction::Place>) {
                screens = {main};
                result = planned(action, usable, screens, spacing);
            } else if constexpr (std::is_same_v<Kind, WindowAction::Center>) {
                screens = {main};
                // For a usable frame {0, 0, 1000, 800} this is {60, 64, 420, 400}.
                origin = share(usable, 0.06, 0.08, 0.42, 0.5);
                result = planned(action, *origin, screens, spacing);
            } else {
                // This branch takes whatever is neither Place nor Center and reads `direction`, so
                // a new kind of action without that member fails to compile until it gets its own
                // branch.
                screens = displays.size() >= 2 ? displays : withNeighbour(main, kind.direction);
                origin = share(usable, 0.12, 0.15, 0.5, 0.6);
                result = planned(action, *origin, screens, spacing);
            }
        },
        action.value);
}

Rect ThumbnailScene::bounds() const {
    if (screens.empty()) {
        return Rect::null();
    }
    // Seeded with a real frame so that the null rectangle never enters the union.
    Rect all = screens.front().frame;
    for (const auto& screen : screens) {
        all = united(all, screen.frame);
    }
    return all;
}

std::vector<Rect> ThumbnailScene::margins(const Display& display) {
    const Rect& f = display.frame;
    const Rect& u = display.usableFrame;
    // Top and bottom take the full width, left and right only the usable height, so the strips
    // don't overlap at the corners, where a translucent fill would show twice. A frame {0, 0,
    // 1440, 900} with usable {0, 25, 1440, 805} gives a top strip 25 high and a bottom one 70
    // high; the sides have width 0 and are dropped.
    const Rect strips[] = {
        {f.minX(), f.minY(), f.width, u.minY() - f.minY()},
        {f.minX(), u.maxY(), f.width, f.maxY() - u.maxY()},
        {f.minX(), u.minY(), u.minX() - f.minX(), u.height},
        {u.maxX(), u.minY(), f.maxX() - u.maxX(), u.height},
    };
    std::vector<Rect> result;
    for (const auto& strip : strips) {
        if (strip.width > 0 && strip.height > 0) {
            result.push_back(strip);
        }
    }
    return result;
}

ThumbnailMapping::ThumbnailMapping(const Rect& bounds_, QSizeF space) : bounds(bounds_) {
    // The tighter side decides. Bounds of 2880 × 900 in a space of 96 × 60 give min(0.067, 0.033),
    // so the scene is 96 × 30 and offsetY becomes 15.
    scale = std::min(space.height() / bounds.height, space.width() / bounds.width);
    offsetX = (space.width() - bounds.width * scale) / 2;
    offsetY = (space.height() - bounds.height * scale) / 2;
}

// The minimum of 1 widens only the size, not the position, so a very thin rectangle grows to the
// right or downwards.
QRectF ThumbnailMapping::map(const Rect& rect) const {
    return {offsetX + scale * (rect.minX() - bounds.minX()),
            offsetY + scale * (rect.minY() - bounds.minY()), std::max(1.0, scale * rect.width),
            std::max(1.0, scale * rect.height)};
}

QColor ThumbnailDrawing::screenColour(const QPalette& palette) const {
    return isOnAccent ? QColor::fromRgbF(1, 1, 1, 0.3f) : Theme::track().resolved(palette);
}

QColor ThumbnailDrawing::windowColour(const QPalette& palette) const {
    return isOnAccent ? QColor(Qt::white) : withOpacity(Theme::accent().resolved(palette), 0.85);
}

void ThumbnailDrawing::paint(QPainter& painter, const QRectF& space,
                             const QPalette& palette) const {
    const std::optional<Display> mainDisplay = main(displays);
    if (!mainDisplay) {
        return;
    }
    const ThumbnailScene scene(action, *mainDisplay, displays, spacing);
    const Rect bounds = scene.bounds();
    // A display of no width or height leaves nothing to scale the scene by.
    if (bounds.isNull() || !(bounds.width > 0) || !(bounds.height > 0) || space.isEmpty()) {
        return;
    }
    const ThumbnailMapping mapping(bounds, space.size());
    const QColor screen = screenColour(palette);
    const QColor window = windowColour(palette);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The mapping counts from (0, 0), so the painter is moved to the corner of `space`.
    painter.translate(space.topLeft());
    for (const auto& display : scene.screens) {
        const QRectF frame = mapping.map(display.frame);
        // Each screen's clip is undone by its own restore; otherwise the last one would also cut
        // the origin and the result.
        painter.save();
        painter.setClipPath(roundedRect(frame, cornerRadius));
        painter.fillRect(frame, screen);
        for (const auto& strip : ThumbnailScene::margins(display)) {
            // Painted over the screen's fill in the same colour, so a translucent colour builds up
            // and the margin stands out: white at 30 % twice covers 51 %.
            painter.fillRect(mapping.map(strip), screen);
        }
        painter.restore();
    }
    const double radius = std::max(1.0, cornerRadius - 1);
    if (scene.origin) {
        QPen dashed(withOpacity(window, 0.7), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Dash lengths are multiples of the pen's width, which is 1 here, so they equal points.
        dashed.setDashPattern({2, 1.5});
        dashed.setMiterLimit(10);
        // Stroked inside its edge: the outline runs half a line width within the rectangle.
        const QRectF outline = mapping.map(*scene.origin).adjusted(0.5, 0.5, -0.5, -0.5);
        // The radius shrinks by the same half point as the rectangle, so the outer edge of the
        // stroke has the corner radius of the filled result.
        painter.strokePath(roundedRect(outline, std::max(0.0, radius - 0.5)), dashed);
    }
    if (scene.result) {
        painter.fillPath(roundedRect(mapping.map(*scene.result), radius), window);
    }
    painter.restore();
}

LayoutThumbnail::LayoutThumbnail(ThumbnailDrawing drawing, QWidget* parent)
    : QWidget(parent), m_drawing(std::move(drawing)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LayoutThumbnail::setDrawing(ThumbnailDrawing drawing) {
    if (drawing != m_drawing) {
        m_drawing = std::move(drawing);
        update();
    }
}

void LayoutThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_drawing.paint(painter, QRectF(rect()), palette());
}

}  // namespace orvane
