// TestMain.cpp: runs an application test program inside a QApplication on the offscreen platform,
// with the user defaults and every XDG folder in a temporary folder removed afterwards, so that
// no test reads or writes the user's own settings.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/tests/TemporaryHome.h"

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!orvane::testing::useTemporaryHome(home)) {
        return 1;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
