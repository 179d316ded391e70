// PostedOnce.h: work run once on the next turn of the event loop, however often it is asked for.
#pragma once

#include <QObject>

#include <functional>

#include "app/logic/MainThread.h"

namespace orvane {

// Coalesces requests: the first request() posts `work` to the main thread, later ones before it
// runs add nothing. Used where a burst of changes (a drag's moves, several store signals) should
// rebuild or save once, and where the widget that asked may be deleted by the work itself.
// The work is dropped when `guard` is destroyed first. Main thread only.
class PostedOnce {
public:
    PostedOnce(QObject* guard, std::function<void()> work)
        : m_guard(guard), m_work(std::move(work)) {}

    void request() {
        if (m_pending) {
            return;
        }
        m_pending = true;
        MainThread::post(
            [this] {
                m_pending = false;
                m_work();
            },
            m_guard);
    }

    [[nodiscard]] bool isPending() const { return m_pending; }

private:
    QObject* m_guard;
    std::function<void()> m_work;
    bool m_pending = false;
};

}  // namespace orvane
