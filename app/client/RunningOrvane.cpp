// RunningOrvane.cpp: the socket, then the session bus.
#include "app/client/RunningOrvane.h"

#include "app/client/BusRequest.h"
#include "app/client/SocketRequest.h"

namespace orvane::client::RunningOrvane {

// Falls back to the session bus only when the socket gives Undelivered; any other result is final,
// and without a bus address the socket's own result stands.
ClientResult ask(const std::vector<std::string>& words) {
    auto result = SocketRequest::send(words);
    if (result || !std::holds_alternative<Undelivered>(result.error())) {
        return result;
    }
    if (const auto bus = BusRequest::sessionAddress()) {
        return BusRequest::send(*bus, words);
    }
    return result;
}

}  // namespace orvane::client::RunningOrvane
