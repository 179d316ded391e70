// InstanceChannel.cpp: choosing the channel: the session bus where there is one, else the socket.
#include "app/instance/InstanceChannel.h"

#include "app/instance/BusChannel.h"
#include "app/instance/SocketChannel.h"

namespace orvane {

InstanceChannel::~InstanceChannel() = default;

void InstanceChannel::announceRun(const QString&, int, const QString&) {}

namespace Instance {

std::expected<std::variant<std::unique_ptr<InstanceChannel>, Running>, SystemError> claim() {
    if (BusChannel::isAvailable()) {
        return BusChannel::claim();
    }
    const auto folder = SocketChannel::folder();
    if (!folder) {
        return std::unexpected(folder.error());
    }
    return SocketChannel::claim(*folder);
}

std::expected<InstanceReply, std::variant<NotRunning, SystemError>> send(const QStringList& words,
                                                                         bool waitForStart) {
    if (BusChannel::isAvailable()) {
        return BusChannel::send(words);
    }
    const auto folder = SocketChannel::folder();
    if (!folder) {
        return std::unexpected(folder.error());
    }
    return SocketChannel::send(*folder, words, waitForStart);
}

}  // namespace Instance

}  // namespace orvane
