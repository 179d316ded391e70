// AppDelegate.cpp: construction order, wiring, the tray icon and its menu.
#include "app/AppDelegate.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolTip>

#include <array>
#include <chrono>
#include <cstdio>

#include "WindowSystem/DesktopBackEnd.h"
#include "WindowSystem/DesktopSession.h"
#include "WindowSystem/FileLayoutRepository.h"
#include "WindowSystem/ShortcutsWindowMover.h"
#include "WindowSystem/Trace.h"
#include "app/components/Theme.h"
#include "app/logic/LayoutRunner.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/MainThread.h"
#include "app/logic/Preferences.h"
#include "app/logic/SaveThread.h"
#include "app/logic/ShortcutSetup.h"
#include "app/logic/Updates.h"
#include "app/mainwindow/MainWindow.h"
#include "app/overlay/GridOverlay.h"
#include "app/panel/GridGlyph.h"
#include "app/panel/PanelView.h"
#include "app/panel/TrayIcon.h"
#include "app/panel/TrayMenu.h"
#include "app/panel/TrayPanel.h"
#include "app/texts/KeyNames.h"
#include "app/texts/Localization.h"
#include "app/texts/StartupNotices.h"

namespace orvane {
namespace {

// The tray menu's items, which the desktop's own icon offers too where no tray hosts Orvane's.
struct MenuEntry {
    const char* text;
    const char* shortcut;  // none: nullptr
    void (AppDelegate::*action)();
};
constexpr std::array menuEntries{
    MenuEntry{"nav.settings.menu", "Ctrl+,", &AppDelegate::openSettings},
    MenuEntry{"updates.check", nullptr, &AppDelegate::checkForUpdates},
    MenuEntry{"menu.quit", "Ctrl+Q", &AppDelegate::quit},
};

}  // namespace

AppDelegate::AppDelegate(std::unique_ptr<DesktopSession> desktop, QObject* parent)
    : QObject(parent), m_desktop(std::move(desktop)) {
    m_preferences = std::make_unique<Preferences>();
    m_updates = std::make_unique<Updates>();
    m_tray = std::make_unique<QSystemTrayIcon>();
    // With a run command kept waiting for the next move, a key press costs only the request
    // and the moves.
    m_mover = m_desktop->mover(std::make_unique<ShortcutsWindowMover>(
        std::chrono::seconds(10), ShortcutsWindowMover::defaultTool(),
        ShortcutsWindowMover::SpareRun::kept));
    m_repository = std::make_unique<FileLayoutRepository>();
    m_saveThread = std::make_unique<SaveThread>();
    m_store =
        std::make_unique<LayoutStore>(*m_repository, m_desktop->registrar(), m_saveThread.get());
    // Where the desktop lists the shortcuts, each is named as Orvane names its command.
    m_desktop->nameCommands([this](const KeyCommand& command) -> std::string {
        const QString name = KeyNames::commandName(command, *m_store);
        const Uuid* id = command.layoutId();
        return name.isEmpty() && id ? id->string() : name.toStdString();
    });
    // A shortcut changed in the desktop's settings becomes the command's own, in the layout file
    // and the interface, as if recorded in Orvane.
    m_desktop->setOnShortcutChange(
        [this](const KeyCommand& command, const std::optional<KeyCombination>& keys) {
            if (const Uuid* id = command.layoutId()) {
                m_store->update(*id, [&keys](WindowLayout& layout) { layout.keys = keys; });
            } else if (std::holds_alternative<KeyCommand::OpenGrid>(command.value)) {
                m_store->setGridKeys(keys);
            } else if (std::holds_alternative<KeyCommand::OpenPanel>(command.value)) {
                m_store->setPanelKeys(keys);
            } else {
                m_store->setUndoKeys(keys);
            }
        });
    m_runner = std::make_unique<LayoutRunner>(*m_store, m_desktop->reader(), *m_mover);
    m_setup = std::make_unique<ShortcutSetup>(*m_mover);
    m_state = std::make_unique<AppState>(m_desktop->reader());
    m_grid = std::make_unique<GridOverlay>(m_desktop->reader(), *m_runner, *m_store,
                                           [this] { return m_desktop->watchChanges(); });
    m_grid->setPanelsManaged(m_desktop->focusesOnlyManagedWindows());
    if (m_desktop->placesOwnWindows()) {
        m_grid->setPlaceWindow(placeThroughDesktop());
    }
    m_mainWindow = std::make_unique<MainWindow>(
        SettingsServices{*m_store, *m_setup, *m_preferences, *m_updates, *m_state});
}

AppDelegate::~AppDelegate() {
    delete m_trayMenu;
}

void AppDelegate::finishLaunching() {
    // Shortcut dispatch.
    m_desktop->registrar().setOnPress([this](const KeyCommand& command) { dispatch(command); });
    // While the grid overlay shows it holds the keyboard and passes the shortcuts on.
    m_grid->setOnShortcut([this](const KeyCommand& command) { dispatch(command); });
    // Presses and activations arrive on the desktop's own connections, read as they come so
    // that the applications activated one after another are all remembered; a client library
    // may also have read some off a socket while waiting for a reply, so they are looked for
    // before the loop waits as well.
    for (const int socket : m_desktop->fileDescriptors()) {
        const auto& watch = m_desktopEvents.emplace_back(
            std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read));
        QObject::connect(watch.get(), &QSocketNotifier::activated, this,
                         [this] { m_desktop->handleEvents(); });
    }
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     this, [this] { m_desktop->handleEvents(); });

    // The tray icon.
    paintTrayIcon();
    m_tray->setToolTip(QStringLiteral("Orvane"));
    QObject::connect(m_tray.get(), &QSystemTrayIcon::activated, this,
                     &AppDelegate::handleTrayActivation);
    qApp->installEventFilter(this);

    // The panel, whose content is built anew each time it opens.
    const QPointer<AppDelegate> self(this);
    PanelView::Actions actions;
    actions.run = [self](const Uuid& id) {
        if (self) {
            self->m_panel->close();
            self->m_grid->close();
            self->m_runner->run(LayoutRunner::Request::layout(id, false));
        }
    };
    actions.undo = [self] {
        if (self) {
            self->m_panel->close();
            self->m_grid->close();
            self->m_runner->run(LayoutRunner::Request::undo());
        }
    };
    actions.showGrid = [self] {
        if (self) {
            self->m_panel->close();
            self->m_grid->show();
        }
    };
    actions.open = [self](const MainSection& section) {
        if (self) {
            self->open(section);
        }
    };
    actions.quit = [self] {
        if (self) {
            self->quit();
        }
    };
    m_panel = std::make_unique<TrayPanel>(
        [self, actions]() -> QWidget* { return self ? self->makePanelView(actions) : nullptr; });
    if (m_desktop->placesOwnWindows()) {
        m_panel->setPlaceWindow(placeThroughDesktop());
    }
    m_panel->setOnShow([self] {
        if (self) {
            self->m_store->finishRenaming();
            self->refresh();
            self->m_updates->checkIfDue();
            self->updatePanelView(true);
        }
    });

    // The main window's menu bar.
    m_mainWindow->setMenuActions({[self] {
                                      if (self) {
                                          self->open(MainSection::about());
                                      }
                                  },
                                  [self] {
                                      if (self) {
                                          self->checkForUpdates();
                                      }
                                  },
                                  [self] {
                                      if (self) {
                                          self->openSettings();
                                      }
                                  },
                                  [self] {
                                      if (self) {
                                          self->quit();
                                      }
                                  }});

    // While the grid overlay shows, the main window is invisible and lets clicks through.
    m_grid->setOnVisibilityChange([self](bool shown) {
        if (self) {
            self->m_mainWindow->setOverlayShowing(shown, self->m_grid->isTranslucent());
        }
    });

    // A desktop part Orvane needs came or went (GNOME Shell's extension): the shortcuts are
    // registered again and the mover checked.
    m_desktop->setOnServicesChanged([self] {
        if (self) {
            self->m_store->registerAgain();
            self->m_setup->refresh();
        }
    });

    // A move that failed for want of the mover shortcut checks for it again.
    m_runner->setOnShortcutMissing([self] {
        if (self) {
            self->m_setup->refresh();
        }
    });

    watchScreens();
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) {
                             refresh();
                         }
                     });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, this,
                     [this] { m_store->finishRenaming(); });

    // Without a tray, the icon goes where the desktop keeps a place for it, if it has one.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        m_hasIndicator = showIndicator();
        if (m_hasIndicator) {
            QObject::connect(&Language::shared(), &Language::stringsChanged, this,
                             [this] { showIndicator(); });
        }
    }
    sayWhatTheDesktopLacks();
    // Shown also without a tray: a tray that appears later still gets the icon.
    m_tray->show();
    // A status notifier host tells where it was clicked in its call to the icon, which Qt's
    // icon drops: heard on the bus from the icon's first click on.
    if (auto clicks = bus::TrayClicks::watch()) {
        m_trayClicks = std::move(*clicks);
    }
    // Once the tray has placed the icon, its background beside the icon can be seen.
    QTimer::singleShot(std::chrono::seconds(1), this, &AppDelegate::paintTrayIcon);

    m_updates->checkIfDue();

    // The first check of the mover shortcut; a new library or a missing shortcut opens the
    // welcome page.
    m_setup->refresh([self] {
        if (self &&
            (self->m_store->isNew() || self->m_setup->status() == MoverStatus::notInstalled)) {
            self->open(MainSection::welcome());
        }
    });
}

QWidget* AppDelegate::makePanelView(const PanelView::Actions& actions) {
    PanelView::Pieces pieces;
    pieces.keyName = [](const KeyCombination& keys) { return KeyNames::name(keys); };
    pieces.gridGlyph = [] { return GridGlyph::make(); };
    auto* view = new PanelView(panelContent(m_panelCanUndo), actions, pieces);
    m_panelView = view;
    if (m_panel && m_panel->panel().roundsCorners()) {
        view->setCornerRadius(12);
    }
    // While closed the view waits: the next opening brings it up to date at once.
    const auto follow = [this] {
        if (m_panel && m_panel->isOpen()) {
            updatePanelView(false);
        }
    };
    for (auto changed :
         {&LayoutStore::layoutsChanged, &LayoutStore::spacingChanged, &LayoutStore::gridKeysChanged,
          &LayoutStore::undoKeysChanged, &LayoutStore::conflictsChanged,
          &LayoutStore::fileProblemChanged, &LayoutStore::unappliedEditsChanged}) {
        QObject::connect(m_store.get(), changed, view, follow);
    }
    QObject::connect(m_runner.get(), &LayoutRunner::lastChanged, view, follow);
    QObject::connect(m_setup.get(), &ShortcutSetup::statusChanged, view, follow);
    QObject::connect(m_state.get(), &AppState::displaysChanged, view, follow);
    QObject::connect(m_updates.get(), &Updates::statusChanged, view, follow);
    return view;
}

void AppDelegate::updatePanelView(bool opening) {
    // Whether undo is possible is fixed each time the panel opens; the rest follows the objects.
    if (opening) {
        m_panelCanUndo = m_runner->canUndo(m_state->displays());
    }
    if (m_panelView) {
        m_panelView->setContent(panelContent(m_panelCanUndo));
        if (opening) {
            m_panelView->refreshKeyNames();
        }
    }
}

PanelView::Content AppDelegate::panelContent(bool canUndo) const {
    PanelView::Content content;
    content.shortcutStatus = m_setup->status();
    const auto& problem = m_store->fileProblem();
    content.hasFileProblem = problem.has_value() || !m_store->unappliedEdits().isEmpty();
    content.fileUnsaved =
        problem && std::holds_alternative<LayoutStore::FileProblem::Unsaved>(problem->value);
    content.layouts = m_store->layouts();
    content.displays = m_state->displays();
    content.spacing = m_store->spacing();
    content.gridKeys = m_store->gridKeys();
    content.undoKeys = m_store->undoKeys();
    for (const auto& [command, conflict] : m_store->conflicts()) {
        content.conflicts.emplace(command, KeyNames::text(conflict, *m_store));
    }
    content.canUndo = canUndo;
    content.last = m_runner->last();
    if (const auto* available = std::get_if<Updates::Available>(&m_updates->status())) {
        content.availableVersion = QString::fromStdString(available->version);
    }
    return content;
}

void AppDelegate::dispatch(const KeyCommand& command) {
    Trace::mark(Trace::Point::pressed);
    if (std::holds_alternative<KeyCommand::OpenGrid>(command.value)) {
        m_grid->isShowing() ? m_grid->close() : m_grid->show();
        return;
    }
    m_grid->close();
    if (const Uuid* id = command.layoutId()) {
        m_runner->run(LayoutRunner::Request::layout(*id, true));
    } else if (std::holds_alternative<KeyCommand::Undo>(command.value)) {
        m_runner->run(LayoutRunner::Request::undo());
    } else if (m_panel->isOpen()) {
        m_panel->close();  // the panel's shortcut, like the tray icon, opens and closes it
    } else {
        showPanel();
    }
}

void AppDelegate::handleTrayActivation(QSystemTrayIcon::ActivationReason reason) {
    m_grid->close();
    paintTrayIcon();  // the tray may have changed its background since
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            Trace::mark(Trace::Point::panelClicked);
            m_panel->toggle(trayIconPlace(true));
            break;
        case QSystemTrayIcon::Context:
            m_panel->close();
            showTrayMenu();
            break;
        default:
            break;
    }
}

bool AppDelegate::showIndicator() {
    DesktopIndicator indicator;
    for (const MenuEntry& entry : menuEntries) {
        indicator.menu.push_back(orvane::tr(entry.text).toStdString());
    }
    const QPointer<AppDelegate> self(this);
    indicator.activated = [self](std::optional<std::size_t> item, const Rect& icon) {
        if (!self) {
            return;
        }
        if (!item) {
            // A click on the icon, as on a tray icon: the panel opens below it, or closes.
            self->m_grid->close();
            Trace::mark(Trace::Point::panelClicked);
            self->m_panel->toggle(QRect(static_cast<int>(icon.x), static_cast<int>(icon.y),
                                        static_cast<int>(icon.width),
                                        static_cast<int>(icon.height)));
        } else if (*item < menuEntries.size()) {
            self->m_panel->close();
            (self.data()->*menuEntries[*item].action)();
        }
    };
    return m_desktop->showIndicator(std::move(indicator));
}

void AppDelegate::showTrayMenu() {
    delete m_trayMenu;
    m_trayMenu = new TrayMenu;
    for (const MenuEntry& entry : menuEntries) {
        QAction* action = m_trayMenu->addAction(orvane::tr(entry.text), this, entry.action);
        if (entry.shortcut != nullptr) {
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        }
    }
    // Shown for this click only and then dropped, so the next left click reaches the panel.
    QObject::connect(m_trayMenu, &QMenu::aboutToHide, m_trayMenu, &QObject::deleteLater);
    QObject::connect(m_trayMenu, &QObject::destroyed, this, [this](QObject* menu) {
        if (m_trayMenu == menu) {
            m_trayMenu = nullptr;
        }
    });
    // At the pointer where the tray tells where its icon is (X11); below the icon's bar where a
    // status notifier host tells only the point it was clicked at.
    m_trayMenu->popup(m_tray->geometry().isEmpty() ? trayIconPlace(true).bottomLeft()
                                                   : QCursor::pos());
}

DesktopPlacement::PlaceWindow AppDelegate::placeThroughDesktop() {
    // The panel and the overlay, which use it, are the delegate's own and end before it.
    return [this](QWidget& window, QPoint topLeft) {
        return m_desktop->placeOwnWindow(
            static_cast<std::uint32_t>(window.winId()),
            Point{static_cast<double>(topLeft.x()), static_cast<double>(topLeft.y())});
    };
}

QRect AppDelegate::trayIconPlace(bool clicked) {
    const QRect geometry = m_tray->geometry();
    if (!geometry.isEmpty()) {
        return geometry;
    }
    // The host's call reaches the icon and the watch separately; 100 ms is ample for the other.
    constexpr std::chrono::milliseconds callLag{100};
    std::optional<bus::TrayPoint> point;
    if (clicked && m_trayClicks) {
        point = m_trayClicks->take(callLag);
    }
    const QPoint at = point ? QPoint(point->x, point->y) : QCursor::pos();
    return TrayPanel::iconAt(at, m_state->displays());
}

void AppDelegate::paintTrayIcon() {
    // Drawn for the tray's own background, seen beside the icon; the application's palette
    // says nothing about a panel that another program draws. Until the tray has placed the
    // icon (or where the screen cannot be read) the palette is all there is.
    std::optional<bool> dark;
    const QRect icon = m_tray->geometry();
    if (QScreen* screen = icon.isEmpty() ? nullptr : QGuiApplication::screenAt(icon.center())) {
        const QRect around = icon.adjusted(-1, -1, 1, 1);
        const QPoint origin = around.topLeft() - screen->geometry().topLeft();
        const QImage picture =
            screen->grabWindow(0, origin.x(), origin.y(), around.width(), around.height())
                .toImage();
        dark = TrayIcon::isDarkAround(picture, around.topLeft(), icon);
    }
    const bool onDark = dark.value_or(Theme::isDark(QGuiApplication::palette()));
    if (m_trayIconDark == onDark) {
        return;
    }
    m_trayIconDark = onDark;
    m_tray->setIcon(TrayIcon::icon(TrayIcon::labelColour(onDark)));
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        // Tooltips keep the palette they were first given unless told; they follow the theme
        // (a conflict's tooltip in the panel is drawn in its colours).
        QToolTip::setPalette(QApplication::palette());
        paintTrayIcon();
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::sayWhatTheDesktopLacks() const {
    const auto say = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    const auto backEnd = chooseBackEnd();
    if (const auto session =
            StartupNotices::sessionNotice(qEnvironmentVariable("XDG_SESSION_TYPE").toStdString(),
                                          backEnd ? backEnd->name : std::string_view())) {
        say(*session);
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !m_hasIndicator) {
        say(StartupNotices::trayMissing(*m_store));
    }
    // Shortcuts held by the window manager, told once: at the first start, when the library is
    // new. The panel and the settings keep saying it next to each shortcut concerned.
    if (m_store->isNew()) {
        if (const auto taken = StartupNotices::takenShortcuts(*m_store)) {
            say(*taken);
        }
    }
}

void AppDelegate::watchScreens() {
    const auto follow = [this](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, this, &AppDelegate::screensChanged);
        QObject::connect(screen, &QScreen::availableGeometryChanged, this,
                         &AppDelegate::screensChanged);
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        follow(screen);
    }
    QObject::connect(qApp, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        screensChanged();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, this, &AppDelegate::screensChanged);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, this,
                     &AppDelegate::screensChanged);
}

void AppDelegate::screensChanged() {
    m_state->refreshDisplays();
}

void AppDelegate::refresh() {
    screensChanged();
    if (m_setup->status() != MoverStatus::ready) {
        m_setup->refresh();
    }
}

void AppDelegate::open(const MainSection& section) {
    if (m_panel) {
        m_panel->close();
    }
    m_grid->close();
    m_state->setSection(section);
    m_updates->checkIfDue();
    m_mainWindow->open();
}

void AppDelegate::openSettings() {
    open(m_state->section().value_or(MainSection::general()));
}

void AppDelegate::checkForUpdates() {
    open(MainSection::general());
    m_updates->setConfirming(true);
}

void AppDelegate::showMainWindow() {
    openSettings();
}

void AppDelegate::showGrid() {
    m_panel->close();
    m_grid->show();
}

void AppDelegate::showPanel() {
    m_grid->close();
    if (!m_panel->isOpen()) {
        m_panel->toggle(m_tray->isVisible() ? trayIconPlace(false) : QRect());
    }
    if (m_panelView && !m_panelView->rows().isEmpty()) {
        m_panelView->rows().front()->setFocus(Qt::TabFocusReason);
    }
}

void AppDelegate::closeGrid() {
    m_grid->close();
}

void AppDelegate::quit() {
    QCoreApplication::quit();
}

int AppDelegate::finishSaving() {
    const auto kept = m_store->finishSaving();
    if (!kept) {
        return 0;
    }
    const QString text =
        *kept ? orvane::tr("cli.keptCopy", QString::fromStdString(kept->value().string()))
              : orvane::tr("cli.lostCopy", kept->error());
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return 1;
}

}  // namespace orvane
