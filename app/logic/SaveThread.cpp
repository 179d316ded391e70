// SaveThread.cpp: one worker thread and its single slot of work.
#include "app/logic/SaveThread.h"

#include <utility>

namespace orvane {

// Passes work from the owner to one worker loop through a single slot guarded by a mutex: start()
// fills the slot, serve() empties and runs it, and wait() sleeps until the busy mark is cleared.
SaveThread::SaveThread() : m_thread([this](const std::stop_token& stop) { serve(stop); }) {}

SaveThread::~SaveThread() {
    wait();
    m_thread.request_stop();
    m_wake.notify_all();
}

void SaveThread::start(std::function<void()> work) {
    {
        const std::lock_guard lock(m_mutex);
        m_work = std::move(work);
        // Set here, not in serve(), so that a wait() right after start() cannot return before the
        // thread has picked the work up.
        m_busy = true;
    }
    m_wake.notify_all();
}

void SaveThread::wait() {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_busy; });
}

void SaveThread::serve(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return static_cast<bool>(m_work); })) {
        auto work = std::exchange(m_work, nullptr);
        lock.unlock();
        work();
        lock.lock();
        m_busy = false;
        m_wake.notify_all();
    }
}

}  // namespace orvane
