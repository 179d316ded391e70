// SocketRequest.h: a request to the running Orvane over its local socket.
#pragma once

#include <string>
#include <vector>

#include "app/client/ClientReply.h"

namespace orvane::client::SocketRequest {

// Hands `words` (UTF-8) to the Orvane that listens on "instance.socket" in its folder
// ($XDG_RUNTIME_DIR/org.orvane.Orvane, else org.orvane.Orvane-<uid> in the temporary folder) and
// waits up to replyDeadline for its answer. A folder that is missing, is not this user's own or
// is open to others is Undelivered, as is a socket nobody listens on.
[[nodiscard]] ClientResult send(const std::vector<std::string>& words);

}  // namespace orvane::client::SocketRequest
