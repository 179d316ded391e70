// BusChannel.cpp: claiming Orvane's name on the session bus and answering its method.
#include "app/instance/BusChannel.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <thread>

#include "WindowSystem/AppIdentity.h"
#include "app/instance/SocketChannel.h"
#include "app/texts/Localization.h"
#include "app/texts/Utf8Text.h"

namespace orvane {

namespace {

const QString objectPath = QStringLiteral("/org/orvane/Orvane");
const QString method = QStringLiteral("Command");

QString serviceName() {
    return fromUtf8(AppIdentity::identifier);
}

SystemError busError(const QDBusError& error) {
    return SystemError{0, error.message().toStdString()};
}

// Whether the name has an owner; an unanswered question counts as none.
bool isOwned(const QDBusConnection& bus) {
    const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(serviceName());
    return owned.isValid() && owned.value();
}

}  // namespace

bool BusChannel::isAvailable() {
    // Without an address, or the user bus of the runtime folder, there is no bus to look for:
    // libdbus would try to start one instead.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool addressed =
        !qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty() ||
        (!runtime.isEmpty() &&
         QFileInfo(QFile::decodeName(runtime) + QStringLiteral("/bus")).exists());
    return addressed && QDBusConnection::sessionBus().isConnected();
}

BusChannel::BusChannel() : m_bus(QDBusConnection::sessionBus()) {}

BusChannel::~BusChannel() {
    m_bus.unregisterService(serviceName());
    m_bus.unregisterObject(objectPath);
}

std::expected<std::variant<std::unique_ptr<InstanceChannel>, Instance::Running>, SystemError>
BusChannel::claim() {
    std::unique_ptr<BusChannel> channel(new BusChannel);
    // The object is there before the name, so whoever finds the name can call it.
    if (!channel->m_bus.registerObject(objectPath, channel.get(),
                                       QDBusConnection::ExportScriptableSlots)) {
        return std::unexpected(busError(channel->m_bus.lastError()));
    }
    const auto claimed = channel->m_bus.interface()->registerService(
        serviceName(), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!claimed.isValid()) {
        return std::unexpected(busError(claimed.error()));
    }
    if (claimed.value() != QDBusConnectionInterface::ServiceRegistered) {
        return Instance::Running{};  // releasing a name another process owns changes nothing
    }
    return std::unique_ptr<InstanceChannel>(std::move(channel));
}

void BusChannel::serve(Handler handler) {
    m_handler = std::move(handler);
    for (auto& [words, call] : std::exchange(m_early, {})) {
        answer(words, call);
    }
}

int BusChannel::Command(const QStringList& words, QString& /*output*/, QString& /*errors*/) {
    if (!calledFromDBus()) {
        return 0;
    }
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (!uid.isValid() || uid.value() != geteuid()) {
        sendErrorReply(QDBusError::AccessDenied, orvane::tr("cli.error.otherUser"));
        return 0;
    }
    // As on the socket: a request is a command line, not a load of data.
    qint64 size = 0;
    for (const QString& word : words) {
        size += 4 + 2 * word.size();
    }
    if (size > SocketChannel::requestLimit) {
        sendErrorReply(QDBusError::LimitsExceeded, orvane::tr("cli.error.tooLarge"));
        return 0;
    }
    setDelayedReply(true);
    if (m_handler) {
        answer(words, message());
    } else {
        m_early.emplace_back(words, message());
    }
    return 0;
}

void BusChannel::answer(const QStringList& words, const QDBusMessage& call) {
    m_handler(words, [bus = m_bus, call](const InstanceReply& reply) {
        bus.send(call.createReply({reply.status, reply.output, reply.errors}));
    });
}

std::expected<InstanceReply, std::variant<Instance::NotRunning, SystemError>> BusChannel::send(
    const QStringList& words) {
    using Clock = std::chrono::steady_clock;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!isOwned(bus)) {
        return std::unexpected(Instance::NotRunning{});
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName(), objectPath, serviceName(), method);
    call << words;
    const QDBusMessage answer =
        bus.call(call, QDBus::Block,
                 static_cast<int>(std::chrono::milliseconds(Instance::replyDeadline).count()));

    // A quit is done when the Orvane is gone, and with it its name; its reply may not have
    // left before the process ended.
    if (words.value(0) == QLatin1StringView("quit")) {
        const auto gone = Clock::now() + Instance::startDeadline;
        while (isOwned(bus)) {
            if (Clock::now() >= gone) {
                return std::unexpected(
                    SystemError{0, orvane::tr("cli.error.noAnswer").toStdString()});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return InstanceReply{};
    }
    if (answer.type() == QDBusMessage::ErrorMessage) {
        if (answer.errorName() == QLatin1StringView("org.freedesktop.DBus.Error.ServiceUnknown")) {
            return std::unexpected(Instance::NotRunning{});
        }
        return std::unexpected(SystemError{0, answer.errorMessage().toStdString()});
    }
    const QList<QVariant> values = answer.arguments();
    if (answer.signature() != QLatin1StringView("iss") || values.size() != 3) {
        return std::unexpected(SystemError{0, orvane::tr("cli.error.noAnswer").toStdString()});
    }
    return InstanceReply{values[0].toInt(), values[1].toString(), values[2].toString()};
}

}  // namespace orvane
