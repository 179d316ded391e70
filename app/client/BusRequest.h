// BusRequest.h: a request to the running Orvane over the session bus, spoken directly on the
// bus's socket.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/client/ClientReply.h"

namespace orvane::client::BusRequest {

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, or the user bus $XDG_RUNTIME_DIR/bus
// when that socket exists; none without either (the running Orvane then listens on its socket).
[[nodiscard]] std::optional<std::string> sessionAddress();

// Calls the method "org.orvane.Orvane.Command" of the object "/org/orvane/Orvane" that the name
// "org.orvane.Orvane" owns, with `words` (UTF-8) as its array of strings, and waits up to
// replyDeadline for the status and the two texts. Only Unix-socket addresses (`path=` and
// `abstract=`) are spoken: any other is Undelivered, and so is a bus that refuses this user or
// a name without an owner.
[[nodiscard]] ClientResult send(const std::string& address, const std::vector<std::string>& words);

}  // namespace orvane::client::BusRequest
