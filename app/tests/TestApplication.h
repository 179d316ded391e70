// TestApplication.h: a wait for work that the event loop carries out, in test programs that run
// inside TestMain.cpp's QApplication.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace orvane::testing {

// Runs the event loop until `done` holds or `milliseconds` have passed; returns `done()`.
inline bool processUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

}  // namespace orvane::testing
