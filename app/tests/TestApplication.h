// TestApplication.h: the QApplication a test process of the application needs, and a wait for
// work that the event loop carries out.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace orvane::testing {

// The process's application object, made on first use with the platform the test's
// environment names (the tests run offscreen). Never destroyed: it lives as long as the test.
// Before it is made, the XDG folders point into a fresh temporary folder, so that no test reads
// or writes the user's own settings, layouts or shortcuts.
inline QApplication& application() {
    static const bool isolated = [] {
        std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/orvane-test.XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) {
            std::abort();
        }
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            setenv(name, (folder + "/" + name).c_str(), 1);
        }
        setenv("HOME", folder.c_str(), 1);
        static const std::string removed = folder;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return true;
    }();
    (void)isolated;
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
