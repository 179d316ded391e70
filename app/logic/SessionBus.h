// SessionBus.h: the session bus this process is given, if any.
#pragma once

#include <QString>

#include <optional>

namespace orvane::SessionBus {

// The address in DBUS_SESSION_BUS_ADDRESS, else that of the user bus of the runtime folder
// ($XDG_RUNTIME_DIR/bus) when it exists; none without either, when there is no bus to look for
// (libdbus would try to start one instead, so nothing should connect). Read anew on each call.
[[nodiscard]] std::optional<QString> address();

}  // namespace orvane::SessionBus
