// DesktopPlacement.cpp: the placement tried until the desktop has the window, then repeated.
#include "app/components/DesktopPlacement.h"

#include <chrono>

namespace orvane {

namespace {
constexpr int tries = 50;
constexpr int followUps = 3;
constexpr std::chrono::milliseconds retry{20};
constexpr std::chrono::milliseconds followUp{100};
}  // namespace

DesktopPlacement::DesktopPlacement(PlaceWindow place, QWidget& window, QObject* parent)
    : QObject(parent), m_place(std::move(place)), m_window(&window) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DesktopPlacement::attempt);
}

void DesktopPlacement::place(QPoint topLeft) {
    m_topLeft = topLeft;
    m_tries = 0;
    m_followUps = 0;
    attempt();
}

void DesktopPlacement::stop() {
    m_timer.stop();
}

void DesktopPlacement::attempt() {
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
