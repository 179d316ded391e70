// MainWindow.cpp: building, placing, showing and releasing the main window.
#include "app/mainwindow/MainWindow.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>

#include "WindowSystem/x11/Withdrawal.h"
#include "app/logic/LayoutStore.h"
#include "app/logic/ShortcutSetup.h"
#include "app/logic/X11Native.h"
#include "app/mainwindow/MainView.h"
#include "app/mainwindow/MainWindowFrame.h"

namespace orvane {

MainWindow::MainWindow(SettingsServices services, QObject* parent)
    : QObject(parent), m_services(services), m_save(this, [this] {
          if (m_window) {
              MainWindowFrame::save(*m_window, m_contentHeight);
          }
      }) {}

MainWindow::~MainWindow() {
    delete m_window.data();
}

void MainWindow::open() {
    if (!m_window) {
        create();
    } else if (m_window->isMinimized()) {
        m_window->showNormal();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void MainWindow::create() {
    m_services.setup.refresh();
    auto* view = new MainView(m_services);
    m_window = view;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(QStringLiteral("Orvane"));
    view->setMenu(m_menuActions);
    const SettingsServices services = m_services;
    const int menu = view->menuHeight();
    m_contentHeight = MainWindowFrame::place(*view, [services, menu](int width) {
        return menu + MainWindowFrame::remembered(MainView::heightConditions(services, width), [&] {
                   return MainView::tallestPage(services, width - 240);
               });
    });
    m_unframed = true;
    view->installEventFilter(this);
    connect(view, &QObject::destroyed, this, [this] {
        m_services.store.finishRenaming();
        Q_EMIT closed();
    });
    // No control has the focus at first.
    view->setFocus();
}

void MainWindow::setOverlayShowing(bool showing, bool translucent) {
    if (!m_window) {
        return;
    }
    xcb_connection_t* connection = qtX11Connection();
    if (showing && !translucent && connection && m_window->isVisible() &&
        !m_window->isMinimized()) {
        m_withdrawn = true;
        // Begun before the unmap, so that the server's report of it cannot be missed.
        auto withdrawal = x11::Withdrawal::begin(xcb_window_t(m_window->winId()));
        m_window->hide();
        xcb_flush(connection);
        if (withdrawal) {
            withdrawal->waitUntilOutOfSight(std::chrono::steady_clock::now() +
                                            std::chrono::seconds(1));
            m_withdrawal.emplace(std::move(*withdrawal));
        }
        return;
    }
    if (!showing && m_withdrawn) {
        m_withdrawn = false;
        // Mapped with a user time of 0, which tells the window manager not to focus it (EWMH):
        // the focus goes back to where it was below. Qt reads WA_ShowWithoutActivating into its
        // window's property only when the window is made, so the window is told directly.
        QWindow* handle = m_window->windowHandle();
        if (handle) {
            handle->setProperty("_q_showWithoutActivating", true);
        }
        m_window->show();
        if (handle) {
            handle->setProperty("_q_showWithoutActivating", false);
        }
        if (connection) {
            xcb_flush(connection);
        }
        if (m_withdrawal) {
            m_withdrawal->giveFocusBack(std::chrono::steady_clock::now() + std::chrono::seconds(1));
        }
        m_withdrawal.reset();
        return;
    }
    m_window->setWindowOpacity(showing ? 0 : 1);
    m_window->setAttribute(Qt::WA_TransparentForMouseEvents, showing);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.data()) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                if (m_window->isVisible()) {
                    // Placed before the window manager framed it: once the decorations are
                    // known, the whole frame must lie inside the screen.
                    if (m_unframed && MainWindowFrame::fit(*m_window)) {
                        m_unframed = false;
                    }
                    m_save.request();
                }
                break;
            case QEvent::Close:
                MainWindowFrame::save(*m_window, m_contentHeight);
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orvane
