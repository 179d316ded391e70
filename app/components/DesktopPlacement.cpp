// DesktopPlacement.cpp: the placement tried until the desktop has the window, then repeated.
#include "app/components/DesktopPlacement.h"

#include <QEvent>

#include <chrono>

namespace orvane {

namespace {
// Holds a window at m_topLeft with a single-shot timer and an event filter. place clears the three
// counters and makes the first attempt; attempt then rearms the timer, sooner after a refusal than
// after a success, until a limit is reached. A move away from the target opens a new round of
// successes.
constexpr int tries = 50;
constexpr int followUps = 3;
constexpr int corrections = 20;
constexpr std::chrono::milliseconds retry{20};
constexpr std::chrono::milliseconds followUp{100};
}  // namespace

DesktopPlacement::DesktopPlacement(PlaceWindow place, QWidget& window, QObject* parent)
    : QObject(parent), m_place(std::move(place)), m_window(&window) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DesktopPlacement::attempt);
    window.installEventFilter(this);
}

void DesktopPlacement::place(QPoint topLeft) {
    m_topLeft = topLeft;
    m_tries = 0;
    m_followUps = 0;
    m_corrections = 0;
    attempt();
}

void DesktopPlacement::stop() {
    m_timer.stop();
}

bool DesktopPlacement::eventFilter(QObject* watched, QEvent* event) {
    // The desktop moved the window after it was placed: placed again, with its follow-ups.
    if (watched == m_window && event->type() == QEvent::Move && m_window->isVisible() &&
        m_followUps > 0 && m_window->pos() != m_topLeft && m_corrections < corrections) {
        ++m_corrections;
        // Cleared before the attempt, so a Move event raised inside that placement doesn't start
        // another one. m_tries keeps its count.
        m_followUps = 0;
        m_timer.stop();
        attempt();
    }
    return QObject::eventFilter(watched, event);
}

void DesktopPlacement::attempt() {
    // m_window turns null by itself if the window is destroyed while the timer runs.
    if (!m_window || !m_window->isVisible() || m_tries >= tries || m_followUps >= followUps) {
        return;
    }
    if (m_place(*m_window, m_topLeft)) {
        ++m_followUps;
        m_timer.start(followUp);
    } else {
        ++m_tries;
        m_timer.start(retry);
    }
}

}  // namespace orvane
