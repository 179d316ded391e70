// ReleaseOpener.h: hands a downloaded release package to the desktop's package installer, or
// shows it in the file manager.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>

namespace orvane::ReleaseOpener {

// How long a handler started through xdg-open is watched. A handler that xdg-open runs in the
// foreground (as it does on a desktop it does not know) is still running then, which counts as
// opened; one that failed has exited with a nonzero status by then.
inline constexpr std::chrono::seconds handOverWatch{3};
// How long a query (xdg-mime, the file manager over D-Bus) may take.
inline constexpr std::chrono::seconds queryTimeout{10};

// Opens `file`, a Debian package, on the calling thread, blocking for at most a few watches:
//   1. when the desktop names a default application for Debian packages
//      ("xdg-mime query default application/vnd.debian.binary-package"), hands the file to it
//      through xdg-open;
//   2. otherwise, or when that fails, asks the file manager to show the file selected
//      (org.freedesktop.FileManager1.ShowItems on the session bus, SessionBus);
//   3. otherwise, when the desktop names a default application for folders, opens the file's
//      folder with it through xdg-open.
// The programs are found on PATH. xdg-open runs in a session of its own with its output on the
// null device, so a handler outlives the watch and never writes into a closed pipe. True once
// one step succeeded; false when none did. `watch` is how long each hand-over is watched.
[[nodiscard]] bool openNow(const std::filesystem::path& file,
                           std::chrono::nanoseconds watch = handOverWatch);

// openNow on a worker thread of Qt's global thread pool; `done` runs on the main thread with
// its answer, unless `guard` is gone by then.
void open(const QString& path, QObject* guard, std::function<void(bool opened)> done);

}  // namespace orvane::ReleaseOpener
