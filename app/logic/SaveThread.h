// SaveThread.h: the thread the layout store writes the library on.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orvane {

// Runs one piece of work at a time on a thread of its own, so that the main thread never waits
// for the disk. Its owner starts work only while none runs, and learns of the end through what
// the work itself posts (MainThread::post). Usage:
//
//   SaveThread thread;
//   thread.start([&] { repository.save(snapshot); MainThread::post(done, store); });
//   thread.wait();   // at quit: until the work has ended
class SaveThread {
public:
    SaveThread();
    // Waits for the work running, then ends the thread.
    ~SaveThread();
    SaveThread(const SaveThread&) = delete;
    SaveThread& operator=(const SaveThread&) = delete;

    // Runs `work` on the thread. REQUIRES: no work runs (the last started has ended: wait()).
    void start(std::function<void()> work);
    // Returns once no work runs.
    void wait();

private:
    void serve(const std::stop_token& stop);

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::function<void()> m_work;
    bool m_busy = false;
    std::jthread m_thread;  // last: starts once everything it uses exists
};

}  // namespace orvane
