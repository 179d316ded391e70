// StateFiles.cpp: the state and cache folders, and moving values out of the user defaults.
#include "app/logic/StateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/logic/UserDefaults.h"

namespace orvane::StateFiles {

namespace {

QString folder(Kind kind) {
    const bool state = kind == Kind::state;
    QString base = qEnvironmentVariable(state ? "XDG_STATE_HOME" : "XDG_CACHE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        base = QDir::homePath() +
               (state ? QStringLiteral("/.local/state") : QStringLiteral("/.cache"));
    }
    return base + QStringLiteral("/orvane");
}

}  // namespace

QString path(Kind kind, const QString& name) {
    return folder(kind) + QLatin1Char('/') + name;
}

std::optional<QByteArray> read(Kind kind, const QString& name, const char* formerKey) {
    QFile file(path(kind, name));
    if (file.open(QIODevice::ReadOnly)) {
        return file.readAll();
    }
    if (file.exists()) {
        return std::nullopt;
    }
    const auto settings = UserDefaults::open();
    const QString key = QLatin1String(formerKey);
    if (!settings->contains(key)) {
        return std::nullopt;
    }
    const QByteArray value = settings->value(key).toByteArray();
    // Removed only once it is safe in its new place, so that nothing is lost.
    if (write(kind, name, value)) {
        settings->remove(key);
    }
    return value;
}

bool write(Kind kind, const QString& name, const QByteArray& data) {
    if (!QDir().mkpath(folder(kind))) {
        return false;
    }
    QSaveFile file(path(kind, name));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

}  // namespace orvane::StateFiles
