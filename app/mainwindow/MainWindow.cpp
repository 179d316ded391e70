// MainWindow.cpp: building, placing, showing and releasing the main window.
#include "app/mainwindow/MainWindow.h"

#include <QEvent>
#include <QWidget>

#include "app/logic/LayoutStore.h"
#include "app/logic/MainThread.h"
#include "app/logic/ShortcutSetup.h"
#include "app/mainwindow/MainView.h"
#include "app/mainwindow/MainWindowFrame.h"

namespace orvane {

MainWindow::MainWindow(SettingsServices services, QObject* parent)
    : QObject(parent), m_services(services) {}

MainWindow::~MainWindow() {
    delete m_view;
}

void MainWindow::open() {
    if (!m_view) {
        create();
    } else if (m_view->isMinimized()) {
        m_view->showNormal();
    }
    m_view->show();
    m_view->raise();
    m_view->activateWindow();
}

void MainWindow::create() {
    m_services.setup.refresh();
    m_view = new MainView(m_services);
    m_view->setAttribute(Qt::WA_DeleteOnClose);
    m_view->setWindowTitle(QStringLiteral("Orvane"));
    const SettingsServices services = m_services;
    m_contentHeight = MainWindowFrame::place(*m_view, [services](int width) {
        return MainWindowFrame::remembered(MainView::heightConditions(services, width), [&] {
            return MainView::tallestPage(services, width - 240);
        });
    });
    m_view->installEventFilter(this);
    connect(m_view, &QObject::destroyed, this, [this] {
        m_services.store.finishRenaming();
        Q_EMIT closed();
    });
    // No control has the focus at first.
    m_view->setFocus();
}

void MainWindow::setOverlayShowing(bool showing) {
    if (!m_view) {
        return;
    }
    m_view->setWindowOpacity(showing ? 0 : 1);
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents, showing);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                if (m_view->isVisible()) {
                    scheduleSave();
                }
                break;
            case QEvent::Close:
                MainWindowFrame::save(*m_view, m_contentHeight);
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainWindow::scheduleSave() {
    // A drag moves the window many times a second: one save per turn of the event loop.
    if (m_savePending) {
        return;
    }
    m_savePending = true;
    MainThread::post(
        [this] {
            m_savePending = false;
            if (m_view) {
                MainWindowFrame::save(*m_view, m_contentHeight);
            }
        },
        this);
}

}  // namespace orvane
