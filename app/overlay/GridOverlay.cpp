// GridOverlay.cpp: opening the panels, the keys, committing, closing and what closes it.
#include "app/overlay/GridOverlay.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <cmath>
#include <cstdio>

#include "WindowSystem/Trace.h"
#include "WindowSystem/x11/Compositor.h"
#include "WindowSystem/x11/TaskbarHint.h"
#include "WindowSystem/x11/X11MouseDowns.h"
#include "app/logic/GridSelection.h"
#include "app/logic/LayoutRunner.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/X11Native.h"
#include "app/overlay/GridOverlayView.h"
#include "app/texts/Localization.h"
#include "model/LayoutPlanner.h"

namespace orvane {
namespace {

constexpr std::uint16_t leftArrow = 123;
constexpr std::uint16_t rightArrow = 124;
constexpr std::uint16_t downArrow = 125;
constexpr std::uint16_t upArrow = 126;
constexpr std::uint16_t returnKey = 36;
constexpr std::uint16_t keypadEnter = 76;
constexpr std::uint16_t escape = 53;

std::optional<WindowGrid::Direction> direction(std::uint16_t keyCode) {
    switch (keyCode) {
        case leftArrow:
            return WindowGrid::Direction::left;
        case rightArrow:
            return WindowGrid::Direction::right;
        case downArrow:
            return WindowGrid::Direction::down;
        case upArrow:
            return WindowGrid::Direction::up;
        default:
            return std::nullopt;
    }
}

}  // namespace

GridOverlay::GridOverlay(WindowReader& reader, LayoutRunner& runner, LayoutStore& store,
                         WatchChanges watchChanges, QObject* parent)
    : QObject(parent),
      m_reader(reader),
      m_runner(runner),
      m_store(store),
      m_watchChanges(std::move(watchChanges)) {}

GridOverlay::~GridOverlay() {
    // Its owner is going away too: the panels close without telling anyone.
    m_onVisibilityChange = {};
    close();
}

bool GridOverlay::desktopComposites() {
    xcb_connection_t* connection = qtX11Connection();
    return !connection || x11::hasCompositor(connection);
}

QImage GridOverlay::backdrop(std::size_t index, const Display& display) {
    xcb_connection_t* connection = qtX11Connection();
    const Rect& u = display.usableFrame;
    const QRect area(int(u.x), int(u.y), int(u.width), int(u.height));
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!connection || !screen) {
        return {};
    }
    while (m_pictures.size() <= index) {
        m_pictures.emplace_back(connection);
    }
    // The area in the X server's pixels: Qt scales a screen's points about its top left corner.
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const QPoint corner = origin + (area.topLeft() - origin) * ratio;
    const auto pixels =
        m_pictures[index].take(corner.x(), corner.y(), int(std::lround(area.width() * ratio)),
                               int(std::lround(area.height() * ratio)));
    if (!pixels) {
        std::fprintf(stderr, "orvane: no picture of the desktop under the grid: %s\n",
                     pixels.error().description.c_str());
        return {};
    }
    // The picture's own memory, read until the next picture of this display.
    QImage image(pixels->data, pixels->width, pixels->height, pixels->bytesPerLine,
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

void GridOverlay::show() {
    const std::vector<Display> displays = m_reader.displays();
    if (m_model) {
        return;
    }
    const std::optional<WindowSnapshot> window = m_reader.frontmostWindow();
    if (!window) {
        return;
    }
    const std::optional<Display> key = LayoutPlanner::display(window->frame, displays);
    if (!key) {
        return;
    }
    const WindowGrid grid = m_store.grid();
    auto model =
        std::make_unique<GridOverlayModel>(grid, m_store.spacing(), displays, *window, key->id);
    if (const auto cells = region(grid, window->frame, key->usableFrame)) {
        model->setSelection(GridOverlayModel::Selection{key->id, *cells});
    }
    m_model = std::move(model);
    m_translucent = desktopComposites();
    // Orvane's own windows go out of sight here, before any picture is taken.
    if (m_onVisibilityChange) {
        m_onVisibilityChange(true);
    }

    // A panel's alpha channel, and whether the window manager manages it, are chosen when its
    // window is made: the panels kept from the last showing serve again only where both are as
    // they were.
    if (m_keptTranslucent != m_translucent || m_keptManaged != m_panelsManaged) {
        m_kept.clear();
        m_keptTranslucent = m_translucent;
        m_keptManaged = m_panelsManaged;
    }
    // Pictures of the desktop are taken before any panel covers it.
    std::vector<QImage> backdrops;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        backdrops.push_back(m_translucent ? QImage() : backdrop(i, displays[i]));
    }
    const QPointer<GridOverlay> self(this);
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const Display& display = displays[i];
        std::unique_ptr<OverlayPanel> panel;
        if (!m_kept.empty()) {
            panel = std::move(m_kept.back());
            m_kept.pop_back();
        } else {
            panel = std::make_unique<OverlayPanel>(
                [self](const OverlayKey& pressed) { return self && self->handle(pressed); },
                m_translucent, m_panelsManaged);
            panel->setAccessibleName(orvane::tr("grid.title"));
        }
        const Rect& u = display.usableFrame;
        panel->setGeometry(int(u.x), int(u.y), int(u.width), int(u.height));
        auto* view = new GridOverlayView(
            *m_model, display,
            [self] {
                if (self) {
                    self->commit();
                }
            },
            std::move(backdrops[i]), panel.get());
        view->setGeometry(0, 0, int(u.width), int(u.height));
        if (Trace::enabled()) {
            m_undrawn.push_back(&view->canvas().surface());
            m_undrawn.back()->installEventFilter(this);
        }
        if (m_panelsManaged) {
            // Before each showing (a window manager drops the state of a window hidden): a
            // managed panel would otherwise be listed in taskbars and pagers while it shows.
            x11::hideFromTaskbar(qtX11Connection(), static_cast<std::uint32_t>(panel->winId()));
        }
        panel->show();
        if (m_panelsManaged && m_placeWindow) {
            m_placements.push_back(std::make_unique<DesktopPlacement>(m_placeWindow, *panel));
            m_placements.back()->place(QPoint(int(u.x), int(u.y)));
        }
        if (display.id == key->id) {
            panel->raise();
            panel->takeKeyboard();
        }
        m_panels.push_back(std::move(panel));
    }
    watch();
}

bool GridOverlay::handle(const OverlayKey& key) {
    if (!m_model) {
        return false;
    }
    // The keyboard is the overlay's while it shows, so the global shortcuts are looked for here,
    // first: ⌃⌥→ is a layout's shortcut, not an arrow.
    if (const std::optional<KeyCommand> shortcut = command({key.keyCode, key.modifiers}, m_store)) {
        if (m_onShortcut) {
            const auto onShortcut = m_onShortcut;
            onShortcut(*shortcut);
        }
        return true;
    }
    if (const auto step = direction(key.keyCode)) {
        const auto& selection = m_model->selection();
        const std::uint32_t display = m_model->keyDisplay();
        if (!selection || selection->display != display) {
            m_model->setSelection(GridOverlayModel::Selection{display, GridRegion({0, 0})});
        } else {
            const WindowGrid& grid = m_model->grid();
            const GridRegion cells = key.modifiers.contains(KeyCombination::Modifiers::shift())
                                         ? grid.extending(selection->cells, *step)
                                         : grid.moving(selection->cells, *step);
            m_model->setSelection(GridOverlayModel::Selection{display, cells});
        }
        return true;
    }
    if (key.keyCode == returnKey || key.keyCode == keypadEnter) {
        commit();
        return true;
    }
    if (key.keyCode == escape) {
        close();
        return true;
    }
    return false;
}

std::optional<KeyCommand> GridOverlay::command(const KeyCombination& keys,
                                               const LayoutStore& store) {
    const auto live = [&](const KeyCommand& command) {
        return !store.conflicts().contains(command);
    };
    if (store.gridKeys() == keys && live(KeyCommand::openGrid())) {
        return KeyCommand::openGrid();
    }
    if (store.undoKeys() == keys && live(KeyCommand::undo())) {
        return KeyCommand::undo();
    }
    if (store.panelKeys() == keys && live(KeyCommand::openPanel())) {
        return KeyCommand::openPanel();
    }
    for (const WindowLayout& layout : store.layouts()) {
        if (layout.keys == keys && live(KeyCommand::runLayout(layout.id))) {
            return KeyCommand::runLayout(layout.id);
        }
    }
    return std::nullopt;
}

void GridOverlay::commit() {
    if (!m_model || !m_model->selection()) {
        close();
        return;
    }
    const GridOverlayModel::Selection selection = *m_model->selection();
    const Placement placement = m_model->grid().placement(selection.cells);
    const std::uint32_t window = m_model->window().id;
    close();
    m_runner.run(LayoutRunner::Request::placement(placement, selection.display, window));
}

void GridOverlay::close() {
    if (!m_model) {
        return;
    }
    // The panels are hidden and kept for the next showing. Their views belong to this one: a view
    // may be closing the overlay from inside its own event handler, so it is hidden now and
    // deleted once the event is done.
    for (auto& panel : m_panels) {
        panel->giveBackKeyboard();
        panel->hide();
        for (auto* view : panel->findChildren<GridOverlayView*>(Qt::FindDirectChildrenOnly)) {
            view->hide();
            view->deleteLater();
        }
        m_kept.push_back(std::move(panel));
    }
    m_panels.clear();
    m_placements.clear();
    m_undrawn.clear();
    m_model.reset();
    m_watches.clear();
    m_outsideClicks.reset();
    m_desktopChanges.reset();
    for (const auto& connection : m_observers) {
        QObject::disconnect(connection);
    }
    m_observers.clear();
    QDBusConnection::systemBus().disconnect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(sleeping(bool)));
    if (m_onVisibilityChange) {
        m_onVisibilityChange(false);
    }
}

bool GridOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && std::erase(m_undrawn, watched) > 0 && m_undrawn.empty()) {
        // The window is handed to the X server once its paint is done, before the loop turns.
        QTimer::singleShot(0, this, [] { Trace::mark(Trace::Point::gridShown); });
    }
    return QObject::eventFilter(watched, event);
}

void GridOverlay::sleeping(bool starting) {
    if (starting) {
        close();
    }
}

void GridOverlay::watch() {
    // A change of monitors.
    const auto closeIt = [this] { close(); };
    m_observers.push_back(connect(qApp, &QGuiApplication::screenAdded, this, closeIt));
    m_observers.push_back(connect(qApp, &QGuiApplication::screenRemoved, this, closeIt));
    for (QScreen* screen : QGuiApplication::screens()) {
        m_observers.push_back(connect(screen, &QScreen::geometryChanged, this, closeIt));
    }
    // The machine going to sleep (logind; a system without it sends nothing).
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(sleeping(bool)));

    // Another active window or desktop.
    auto changes = m_watchChanges ? m_watchChanges() : std::unexpected(SystemError{});
    if (changes && *changes) {
        m_desktopChanges = std::move(*changes);
        auto& watch = m_watches.emplace_back(std::make_unique<QSocketNotifier>(
            m_desktopChanges->fileDescriptor(), QSocketNotifier::Read));
        connect(watch.get(), &QSocketNotifier::activated, this, [this] {
            if (!m_desktopChanges || !m_model) {
                return;
            }
            // Orvane's own windows and the window being placed coming to the front (the panel
            // that opened the overlay closing) are no other application.
            const auto seen = m_desktopChanges->take();
            const auto own = std::int32_t(QCoreApplication::applicationPid());
            if (seen.otherDesktop || (seen.activeProcess && *seen.activeProcess != own &&
                                      *seen.activeProcess != m_model->window().processID)) {
                close();
            }
        });
    }
    if (!qtX11Connection()) {
        return;
    }
    // Presses anywhere.
    if (auto presses = x11::X11MouseDowns::open()) {
        m_outsideClicks = std::make_unique<x11::X11MouseDowns>(std::move(*presses));
        auto& watch = m_watches.emplace_back(std::make_unique<QSocketNotifier>(
            m_outsideClicks->fileDescriptor(), QSocketNotifier::Read));
        connect(watch.get(), &QSocketNotifier::activated, this, &GridOverlay::handlePresses);
    }
}

void GridOverlay::handlePresses() {
    if (!m_outsideClicks || m_outsideClicks->takePresses() == 0) {
        return;
    }
    const QPoint pointer = QCursor::pos();
    for (const auto& panel : m_panels) {
        if (panel->geometry().contains(pointer)) {
            return;
        }
    }
    close();
}

}  // namespace orvane
