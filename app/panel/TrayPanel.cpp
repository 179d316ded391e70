// TrayPanel.cpp: opening under the icon, staying anchored while open, closing and releasing.
#include "app/panel/TrayPanel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "WindowSystem/AppIdentity.h"
#include "WindowSystem/Trace.h"
#include "WindowSystem/x11/Compositor.h"
#include "WindowSystem/x11/TaskbarHint.h"
#include "WindowSystem/x11/X11MouseDowns.h"
#include "app/logic/X11Native.h"
#include "app/texts/Utf8Text.h"

namespace orvane {

namespace {
constexpr int screenInset = 8;
constexpr int iconGap = 6;
}  // namespace

PanelWindow::PanelWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The panel sizes itself to its content (contentSize()), height for width included, which a
    // window's own size constraint does not do.
    box->setSizeConstraint(QLayout::SetNoConstraint);
    setFocusPolicy(Qt::StrongFocus);
    // Round corners need a compositor: it blends the window's transparent corners with what
    // lies behind, so the content draws them smooth. Without one, transparent pixels show as
    // black and a window mask cuts jagged steps, so the panel is a plain rectangle.
    m_roundsCorners = x11::hasCompositor(qtX11Connection());
    if (m_roundsCorners) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
}

void PanelWindow::setContent(QWidget* content) {
    // The old content goes later: the call may come from a click inside it.
    if (m_content) {
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content) {
        layout()->addWidget(content);
        resize(contentSize());
    }
}

QSize PanelWindow::contentSize() const {
    if (!m_content) {
        return {};
    }
    // The content's own bounds hold: a fixed-width view stays that wide whatever its items ask.
    const int width = std::clamp(m_content->sizeHint().width(), m_content->minimumWidth(),
                                 std::max(m_content->minimumWidth(), m_content->maximumWidth()));
    int height = m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                                : m_content->sizeHint().height();
    if (m_heightLimit) {
        height = std::min(height, *m_heightLimit);
    }
    return {width, std::max(height, m_content->minimumHeight())};
}

void PanelWindow::setHeightLimit(std::optional<int> limit) {
    m_heightLimit = limit;
}

bool PanelWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The first update after showing has drawn the panel and handed it to the X server.
    if (event->type() == QEvent::UpdateRequest && m_drawnSinceShow == false && isVisible()) {
        m_drawnSinceShow = true;
        Trace::mark(Trace::Point::panelShown);
    } else if (event->type() == QEvent::Hide) {
        m_drawnSinceShow = false;
    }
    // The content asked for another size (a row or an outcome line came or went).
    if (event->type() == QEvent::LayoutRequest && m_content) {
        const QSize fitting = contentSize();
        if (fitting != size()) {
            resize(fitting);
        }
    }
    return handled;
}

void PanelWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && onCancel) {
        onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() &&
        onDeactivated) {
        onDeactivated();
    }
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) {
        onResize();
    }
}

TrayPanel::TrayPanel(std::function<QWidget*()> makeContent, QObject* parent)
    : QObject(parent), m_makeContent(std::move(makeContent)) {
    m_panel.onCancel = [this] { close(); };
    m_panel.onDeactivated = [this] { handleDeactivated(); };
    m_panel.onResize = [this] { keepAnchor(); };
    // Named for assistive technologies; no window title, which only the main window has.
    m_panel.setAccessibleName(fromUtf8(AppIdentity::productName));
}

TrayPanel::~TrayPanel() = default;

void TrayPanel::setPlaceWindow(DesktopPlacement::PlaceWindow place) {
    m_desktopPlacement = std::make_unique<DesktopPlacement>(std::move(place), m_panel);
}

bool TrayPanel::isOpen() const {
    return m_panel.isVisible();
}

void TrayPanel::toggle(const QRect& icon) {
    if (isOpen()) {
        close();
        return;
    }
    open(icon.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : icon);
}

QRect TrayPanel::iconAt(QPoint click, const std::vector<Display>& displays) {
    const Point point{static_cast<double>(click.x()), static_cast<double>(click.y())};
    for (const Display& display : displays) {
        const Rect& whole = display.frame;
        const Rect& usable = display.usableFrame;
        if (!whole.contains(point) || usable.contains(point)) {
            continue;
        }
        const auto at = [](double v) { return static_cast<int>(std::lround(v)); };
        if (point.y < usable.minY()) {  // a bar along the top
            return QRect(click.x(), at(whole.minY()), 1, at(usable.minY() - whole.minY()));
        }
        if (point.y >= usable.maxY()) {  // along the bottom
            return QRect(click.x(), at(usable.maxY()), 1, at(whole.maxY() - usable.maxY()));
        }
        break;  // a bar at the side: the point is all there is
    }
    return QRect(click, QSize(1, 1));
}

void TrayPanel::open(const QRect& icon) {
    if (m_onShow) {
        m_onShow();
    }
    // Warm start: the content is made at the first opening and then kept; it follows what it
    // shows by itself, and onShow brings it up to date.
    if (!m_panel.content() && m_makeContent) {
        m_panel.setContent(m_makeContent());
    }
    std::optional<QRect> available;
    if (const QScreen* screen = QGuiApplication::screenAt(icon.center())) {
        available = screen->availableGeometry();
    } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        available = primary->availableGeometry();
    }
    m_panel.setHeightLimit(heightLimit(icon, available));
    const QSize size = m_panel.contentSize();
    m_panel.resize(size);
    m_icon = icon;
    m_placement = place(icon, size, available);
    keepAnchor();
    // The panel is a tool window, which some taskbars list; Orvane shows no taskbar entry.
    x11::hideFromTaskbar(qtX11Connection(), static_cast<std::uint32_t>(m_panel.winId()));
    m_panel.show();
    if (m_desktopPlacement) {
        keepAnchor();
    }
    m_panel.raise();
    m_panel.activateWindow();
    m_panel.setFocus(Qt::PopupFocusReason);
    watchPresses();
}

void TrayPanel::watchPresses() {
    // Presses outside the application are visible only on an X display.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return;
    }
    auto presses = x11::X11MouseDowns::open();
    if (!presses) {
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr,
                         "Orvane: %s, so a click outside the panel does not close it; Escape "
                         "and a click on another window do.\n",
                         presses.error().description.c_str());
        }
        return;
    }
    m_presses = std::make_unique<x11::X11MouseDowns>(std::move(*presses));
    m_pressWatch =
        std::make_unique<QSocketNotifier>(m_presses->fileDescriptor(), QSocketNotifier::Read);
    connect(m_pressWatch.get(), &QSocketNotifier::activated, this, &TrayPanel::handlePresses);
}

void TrayPanel::handlePresses() {
    if (!m_presses || m_presses->takePresses() == 0 || !m_placement) {
        return;
    }
    const QPoint pointer = QCursor::pos();
    if (m_panel.geometry().contains(pointer) ||
        isClickOnIcon(m_icon, m_placement->anchor, true, pointer)) {
        return;  // inside the panel, or on the icon, whose own click toggles the panel
    }
    close();
}

void TrayPanel::close() {
    if (m_desktopPlacement) {
        m_desktopPlacement->stop();
    }
    m_pressWatch.reset();
    m_presses.reset();
    m_placement.reset();
    m_icon.reset();
    if (!m_panel.isVisible()) {
        return;
    }
    m_panel.hide();
}

void TrayPanel::handleDeactivated() {
    if (!m_placement) {
        return;
    }
    const bool buttonDown = QGuiApplication::mouseButtons() != Qt::NoButton;
    if (isClickOnIcon(m_icon, m_placement->anchor, buttonDown, QCursor::pos())) {
        return;  // the icon's own click toggles the panel
    }
    close();
}

void TrayPanel::keepAnchor() {
    if (!m_placement) {
        return;
    }
    const QPoint corner = m_placement->corner;
    const int top = m_placement->anchor == Anchor::top ? corner.y() : corner.y() - m_panel.height();
    if (m_panel.pos() != QPoint(corner.x(), top)) {
        m_panel.move(corner.x(), top);
    }
    if (m_desktopPlacement && m_panel.isVisible()) {
        m_desktopPlacement->place(QPoint(corner.x(), top));
    }
}

TrayPanel::Placement TrayPanel::place(const QRect& icon, QSize size,
                                      const std::optional<QRect>& available) {
    int x = icon.left();
    Anchor anchor = Anchor::top;
    // QRect's bottom() is the last row inside; the edge below it is top + height.
    const int iconBottom = icon.top() + icon.height();
    if (available) {
        const int areaRight = available->left() + available->width();
        x = std::max(x, available->left() + screenInset);
        x = std::min(x, areaRight - size.width() - screenInset);
        if (icon.center().y() >= available->center().y()) {
            anchor = Anchor::bottom;
        }
    }
    if (anchor == Anchor::bottom) {
        return {{x, icon.top() - iconGap}, anchor};
    }
    return {{x, iconBottom + iconGap}, anchor};
}

std::optional<int> TrayPanel::heightLimit(const QRect& icon,
                                          const std::optional<QRect>& available) {
    if (!available) {
        return std::nullopt;
    }
    const Placement at = place(icon, {0, 0}, available);
    const int limit = at.anchor == Anchor::top
                          ? available->top() + available->height() - screenInset - at.corner.y()
                          : at.corner.y() - available->top() - screenInset;
    // An icon outside the area (a tray beside it) leaves the whole area's height.
    return std::clamp(limit, 0, available->height() - 2 * screenInset);
}

bool TrayPanel::isClickOnIcon(const std::optional<QRect>& icon, Anchor anchor, bool buttonDown,
                              QPoint pointer) {
    if (!icon || !buttonDown) {
        return false;
    }
    const int right = icon->left() + icon->width();
    if (pointer.x() < icon->left() || pointer.x() > right) {
        return false;
    }
    if (anchor == Anchor::top) {
        return pointer.y() <= icon->top() + icon->height();
    }
    return pointer.y() >= icon->top();
}

}  // namespace orvane
