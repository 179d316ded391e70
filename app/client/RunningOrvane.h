// RunningOrvane.h: which channel the `orvane` program hands a request to the running Orvane on.
#pragma once

#include <string>
#include <vector>

#include "app/client/ClientReply.h"

namespace orvane::client::RunningOrvane {

// Hands `words` (UTF-8) to the running Orvane and waits for its answer: over its socket first,
// where it always listens and no bus daemon stands between (a key binding's run costs a bus
// round trip or two less); over the session bus when the socket did not take the request (an
// environment whose runtime folder is not the running Orvane's own). A request the socket took
// but left unanswered is never sent again: it is Unanswered. Undelivered when neither reaches an
// Orvane.
[[nodiscard]] ClientResult ask(const std::vector<std::string>& words);

}  // namespace orvane::client::RunningOrvane
