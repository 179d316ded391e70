// GridOverlayView.cpp: one display's scene, its pen and the hint capsule.
#include "app/overlay/GridOverlayView.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

#include "app/components/Theme.h"
#include "app/components/ThemeText.h"
#include "app/logic/GridSelection.h"
#include "app/texts/Localization.h"
#include "model/LayoutPlanner.h"

namespace orvane {
namespace {

// The hint: a text on a capsule in the window background colour with a thin inner stroke.
class OverlayHint final : public QWidget {
public:
    explicit OverlayHint(QWidget* parent) : QWidget(parent) {
        // The hint lies over the canvas, so without this a drag that starts on it would not reach
        // the grid below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        // Rounded up because the metrics are fractional and a truncated width could clip the text:
        // an advance of 100.2 gives 101 + 2 * 12 = 125 pixels.
        return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * padX,
                int(std::ceil(metrics.height())) + 2 * padY};
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half the 0.5 pen width, so the stroke, which is centred on the path, stays
        // inside the widget instead of being cut at its edge.
        const QRectF capsule = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath path;
        path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setPen(QPen(Theme::cardStroke().resolved(palette()), 0.5));
        painter.setBrush(Theme::background().resolved(palette()));
        painter.drawPath(path);
        painter.setFont(font());
        // Text is drawn with the current pen, which until here is the stroke's.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    static constexpr int padX = 12;
    static constexpr int padY = 6;
    [[nodiscard]] static QString text() { return orvane::tr("grid.hint"); }
};

}  // namespace

GridOverlayView::GridOverlayView(GridOverlayModel& model, Display display,
                                 std::function<void()> commit, QImage backdrop, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_display(display),
      m_commit(std::move(commit)),
      m_canvas(new GridCanvas(this)) {
    m_canvas->surface().setUnderlay(std::move(backdrop));
    setAccessibleName(orvane::tr("grid.title"));
    // Made after the canvas, so it stacks above that sibling, and before refresh(), which reads
    // m_hint to choose the accessible description.
    if (m_display.id == m_model.keyDisplay()) {
        m_hint = new OverlayHint(this);
        m_hint->setFont(systemFont(12, QFont::Medium));
        setAccessibleDescription(orvane::tr("grid.hint"));
    }
    connect(&m_model, &GridOverlayModel::selectionChanged, this, &GridOverlayView::refresh);
    refresh();
}

// Any planning error becomes nullopt, so the scene then simply has no landing frame.
std::optional<Rect> GridOverlayView::plan(const GridRegion& region) const {
    const auto planned =
        LayoutPlanner::framePlacing(m_model.grid().placement(region), m_display, m_model.spacing());
    return planned ? std::optional<Rect>(*planned) : std::nullopt;
}

GridScene GridOverlayView::scene() const {
    GridScene scene;
    scene.grid = m_model.grid();
    scene.area = m_display.usableFrame;
    scene.style = GridCanvasStyle::overlay;
    const auto& selection = m_model.selection();
    // The model holds one selection for all displays; a view whose id differs leaves both the
    // cells and the landing frame unset.
    if (selection && selection->display == m_display.id) {
        scene.selection = selection->cells;
        scene.result = plan(selection->cells);
    }
    // The whole frame is passed on even when only part of it overlaps this display.
    if (m_model.window().frame.intersects(m_display.usableFrame)) {
        scene.window = m_model.window().frame;
    }
    scene.label = sizeLabel(scene.result);
    return scene;
}

// Rebuilds the scene, the pen and the accessible description together. It runs once from the
// constructor and then on each selectionChanged, also when the selection has gone to another
// display, which clears it here.
void GridOverlayView::refresh() {
    const std::uint32_t id = m_display.id;
    // The pen outlives nothing: the canvas is this view's child.
    GridPen pen{[this](const GridRegion& region) { return plan(region); },
                [this, id](const GridRegion& region) {
                    m_model.setSelection(GridOverlayModel::Selection{id, region});
                },
                [this, id](const GridRegion& region) {
                    // The final region is stored before the commit runs, so the callback finds it
                    // in the model.
                    m_model.setSelection(GridOverlayModel::Selection{id, region});
                    if (m_commit) {
                        // The local copy keeps the callable alive while it runs, even if the call
                        // destroys this view and m_commit with it.
                        const auto commit = m_commit;
                        commit();
                    }
                }};
    m_canvas->setContent(scene(), std::move(pen));
    const auto& selection = m_model.selection();
    setAccessibleDescription(selection && selection->display == id
                                 ? summary(selection->cells, m_model.grid())
                                 : (m_hint ? orvane::tr("grid.hint") : QString()));
}

void GridOverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
    if (m_hint) {
        const QSize size = m_hint->sizeHint();
        // Centred, 16 pixels above the bottom edge: a 200 × 28 hint in a 1000 × 800 view goes to x
        // = 400, y = 756.
        m_hint->setGeometry((width() - size.width()) / 2, height() - 16 - size.height(),
                            size.width(), size.height());
    }
}

}  // namespace orvane
