// InstanceChannel.cpp: choosing the channel: the session bus where there is one, else the socket.
#include "app/instance/InstanceChannel.h"

#include <QFile>

#include <cstdio>

#include "app/client/RuntimeFolder.h"
#include "app/instance/BusChannel.h"
#include "app/instance/SocketChannel.h"
#include "app/texts/Localization.h"

namespace orvane {

namespace {

// Both channels of one Orvane: the socket, and the name on the session bus where there is one.
class ChannelPair final : public InstanceChannel {
public:
    ChannelPair(std::unique_ptr<InstanceChannel> socket, std::unique_ptr<InstanceChannel> bus)
        : m_socket(std::move(socket)), m_bus(std::move(bus)) {}
    void serve(Handler handler) override {
        m_socket->serve(handler);
        m_bus->serve(std::move(handler));
    }
    void announceRun(const QString& name, int status, const QString& outcome) override {
        m_socket->announceRun(name, status, outcome);
        m_bus->announceRun(name, status, outcome);
    }

private:
    std::unique_ptr<InstanceChannel> m_socket;
    std::unique_ptr<InstanceChannel> m_bus;
};

}  // namespace

InstanceChannel::~InstanceChannel() = default;

void InstanceChannel::announceRun(const QString&, int, const QString&) {}

namespace Instance {

std::expected<std::variant<std::unique_ptr<InstanceChannel>, Running>, SystemError> claim() {
    // The runtime lock always, and the bus name too where there is a bus: an Orvane started
    // with a bus and one started without each find the other.
    const auto folder = SocketChannel::runtimeFolder();
    if (!folder) {
        return std::unexpected(folder.error());
    }
    for (const std::string& refused : folder->refused) {
        const QByteArray text = orvane::tr("cli.folderRefused", QString::fromStdString(refused),
                                           QString::fromStdString(folder->path))
                                    .toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
    }
    auto socket = SocketChannel::claim(QFile::decodeName(QByteArray::fromStdString(folder->path)));
    if (!socket || std::holds_alternative<Running>(*socket) || !BusChannel::isAvailable()) {
        return socket;
    }
    auto bus = BusChannel::claim();
    if (!bus || std::holds_alternative<Running>(*bus)) {
        return bus;
    }
    return std::unique_ptr<InstanceChannel>(
        new ChannelPair(std::move(std::get<std::unique_ptr<InstanceChannel>>(*socket)),
                        std::move(std::get<std::unique_ptr<InstanceChannel>>(*bus))));
}

std::expected<InstanceReply, std::variant<NotRunning, SystemError>> send(const QStringList& words,
                                                                         bool waitForStart) {
    // An Orvane started without the bus listens on the socket alone.
    if (BusChannel::isAvailable()) {
        auto reply = BusChannel::send(words);
        if (reply || !std::holds_alternative<NotRunning>(reply.error())) {
            return reply;
        }
    }
    const auto folder = SocketChannel::folder();
    if (!folder) {
        return std::unexpected(folder.error());
    }
    return SocketChannel::send(*folder, words, waitForStart);
}

}  // namespace Instance

}  // namespace orvane
