// TemporaryHome.h: points the user defaults and every XDG folder of a test program at a
// temporary folder, so that no test reads or writes the user's own settings.
#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace orvane::testing {

// Makes XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME folders inside `home`,
// names them in the environment and keeps QSettings' user files in the first. Returns false,
// changing nothing, when `home` could not be created. Call before the QApplication.
inline bool useTemporaryHome(const QTemporaryDir& home) {
    if (!home.isValid()) {
        return false;
    }
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(variable).toLower());
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       qEnvironmentVariable("XDG_CONFIG_HOME"));
    return true;
}

}  // namespace orvane::testing
