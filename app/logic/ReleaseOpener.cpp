// ReleaseOpener.cpp: xdg-mime and xdg-open through ChildProcess, and the file manager's D-Bus
// interface through QtDBus.
#include "app/logic/ReleaseOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "WindowSystem/ChildProcess.h"
#include "app/logic/MainThread.h"
#include "app/logic/SessionBus.h"

namespace orvane::ReleaseOpener {
namespace {

std::filesystem::path onPath(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name)).toStdString();
}

// The desktop's default application for `mimeType`, as a desktop entry's name; empty when it
// names none or the query fails.
std::string defaultApplication(const std::string& mimeType) {
    const auto xdgMime = onPath("xdg-mime");
    if (xdgMime.empty()) {
        return {};
    }
    const auto result =
        ChildProcess::run(xdgMime, {"query", "default", mimeType}, std::nullopt, queryTimeout);
    if (!result || result->status != 0) {
        return {};
    }
    std::string name = result->output;
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) {
        name.pop_back();
    }
    return name;
}

// Hands `target` to xdg-open. The shell only redirects: the target is its positional
// argument, never part of the script. `setsid --wait` starts xdg-open in a new session and
// answers with its status; when the watch ends first only setsid is stopped, and the handler
// xdg-open runs goes on.
bool handOver(const std::filesystem::path& target, std::chrono::nanoseconds watch) {
    const auto shell = onPath("sh");
    if (shell.empty() || onPath("xdg-open").empty() || onPath("setsid").empty()) {
        return false;
    }
    const auto result =
        ChildProcess::run(shell,
                          {"-c", "exec setsid --wait xdg-open \"$1\" </dev/null >/dev/null 2>&1",
                           "orvane-open", target.string()},
                          std::nullopt, watch);
    if (result) {
        return result->status == 0;
    }
    // Still running when the watch ended: xdg-open runs the handler in the foreground.
    return result.error() == ChildProcess::Error(MoverError::timedOut());
}

// Asks the file manager over the session bus, on a connection of this call's own: it runs on a
// worker thread, and the bus may have come or gone since the last call.
bool showInFileManager(const std::filesystem::path& file) {
    const auto address = SessionBus::address();
    if (!address) {
        return false;
    }
    static std::atomic<int> calls = 0;
    const QString name = QStringLiteral("orvane-file-manager-%1").arg(++calls);
    bool shown = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(*address, name);
        if (bus.isConnected()) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.FileManager1"),
                QStringLiteral("/org/freedesktop/FileManager1"),
                QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
            call << QStringList{QUrl::fromLocalFile(QString::fromStdString(file.string()))
                                    .toString(QUrl::FullyEncoded)}
                 << QString();
            const auto timeout =
                std::chrono::duration_cast<std::chrono::milliseconds>(queryTimeout);
            shown = bus.call(call, QDBus::Block, static_cast<int>(timeout.count())).type() ==
                    QDBusMessage::ReplyMessage;
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return shown;
}

}  // namespace

bool openNow(const std::filesystem::path& file, std::chrono::nanoseconds watch) {
    if (!defaultApplication("application/vnd.debian.binary-package").empty() &&
        handOver(file, watch)) {
        return true;
    }
    if (showInFileManager(file)) {
        return true;
    }
    return !defaultApplication("inode/directory").empty() && handOver(file.parent_path(), watch);
}

void open(const QString& path, QObject* guard, std::function<void(bool opened)> done) {
    QPointer<QObject> weak(guard);
    // The weak pointer is only moved on the worker thread and read back on the main thread.
    QThreadPool::globalInstance()->start([file = std::filesystem::path(path.toStdString()),
                                          weak = std::move(weak),
                                          done = std::move(done)]() mutable {
        const bool opened = openNow(file);
        MainThread::post([weak = std::move(weak), done = std::move(done), opened] {
            if (weak) {
                done(opened);
            }
        });
    });
}

}  // namespace orvane::ReleaseOpener
