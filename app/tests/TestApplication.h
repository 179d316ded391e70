// TestApplication.h: the QApplication a test process of the application needs, and a wait for
// work that the event loop carries out.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <functional>

namespace orvane::testing {

// The process's application object, made on first use with the platform the test's
// environment names (the tests run offscreen). Never destroyed: it lives as long as the test.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "orvane-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs the event loop until `done` holds or `milliseconds` have passed; returns `done()`.
inline bool processUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    application();
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

}  // namespace orvane::testing
