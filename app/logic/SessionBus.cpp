// SessionBus.cpp: the session bus's address in the environment.
#include "app/logic/SessionBus.h"

#include <QFile>
#include <QFileInfo>

namespace orvane::SessionBus {

// Finds the session bus address from the environment alone, preferring one given outright over the
// socket in the runtime folder.
std::optional<QString> address() {
    if (const QString given = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); !given.isEmpty()) {
        return given;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString bus = runtime + QStringLiteral("/bus");
    if (runtime.isEmpty() || !QFileInfo::exists(bus)) {
        return std::nullopt;
    }
    // With XDG_RUNTIME_DIR at /run/user/1000 this gives unix:path=/run/user/1000/bus.
    return QStringLiteral("unix:path=") + bus;
}

}  // namespace orvane::SessionBus
