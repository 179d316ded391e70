// BusChannel.cpp: claiming Orvane's name on the session bus and answering its method.
#include "app/instance/BusChannel.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusReply>

#include <unistd.h>

#include <thread>

#include "WindowSystem/AppIdentity.h"
#include "app/instance/SocketChannel.h"
#include "app/logic/SessionBus.h"
#include "app/texts/Localization.h"
#include "app/texts/Utf8Text.h"

namespace orvane {

namespace {

// Claims the application's name on the session bus, answers calls made to it, and sends command
// lines to whichever process holds it. On the serving side each exported slot turns its call into
// words for accept(), which checks the caller and the size, then answers or queues the request
// until serve() supplies a handler. Replies go out later, shaped by the answer function chosen for
// that slot. On the sending side, send() calls the general Command method and turns its reply back
// into an InstanceReply.
const QString objectPath = QStringLiteral("/org/orvane/Orvane");
const QString method = QStringLiteral("Command");
const QString failedError = QStringLiteral("org.orvane.Orvane.Error.Failed");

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

// What a run or an undo says: its outcome, or why there is none.
QString outcomeOf(const InstanceReply& reply) {
    // Errors count only when the output is empty: no output and errors of "Not found\n" give "Not
    // found".
    return (reply.output.isEmpty() ? reply.errors : reply.output).trimmed();
}

QDBusMessage commandAnswer(const QDBusMessage& call, const InstanceReply& reply) {
    // An integer and two strings make the signature "iss", which send() checks for; the two must
    // change together.
    return call.createReply({reply.status, reply.output, reply.errors});
}

QDBusMessage runAnswer(const QDBusMessage& call, const InstanceReply& reply) {
    return call.createReply({reply.status, outcomeOf(reply)});
}

QDBusMessage listAnswer(const QDBusMessage& call, const InstanceReply& reply) {
    if (reply.status != 0) {
        return call.createErrorReply(failedError, outcomeOf(reply));
    }
    return call.createReply(QVariant::fromValue(BusChannel::layouts(reply.output)));
}

// The methods without results: an empty reply when done, the error otherwise.
QDBusMessage doneAnswer(const QDBusMessage& call, const InstanceReply& reply) {
    if (reply.status != 0) {
        return call.createErrorReply(failedError, outcomeOf(reply));
    }
    return call.createReply();
}

}  // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const BusLayout& layout) {
    argument.beginStructure();
    // The order must match operator>> below. All three are strings, so a swap would pass the type
    // check and mix up the values.
    argument << layout.name << layout.shortcut << layout.id;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusLayout& layout) {
    argument.beginStructure();
    argument >> layout.name >> layout.shortcut >> layout.id;
    argument.endStructure();
    return argument;
}

QList<BusLayout> BusChannel::layouts(const QString& listing) {
    QList<BusLayout> list;
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Empty fields are kept by this split, so "Left\t\tid" still has three and is listed with
        // an empty shortcut. Lines with more or fewer fields are skipped.
        if (fields.size() == 3) {
            list.append({fields[0], fields[1], fields[2]});
        }
    }
    return list;
}

bool BusChannel::isAvailable() {
    // The address is checked first, so without one the connection is not even opened here.
    return SessionBus::address() && QDBusConnection::sessionBus().isConnected();
}

BusChannel::BusChannel() : m_bus(QDBusConnection::sessionBus()) {
    // Qt can only marshal custom types it knows, and the list needs its own registration besides
    // its element.
    qDBusRegisterMetaType<BusLayout>();
    qDBusRegisterMetaType<QList<BusLayout>>();
}

BusChannel::~BusChannel() {
    // The reverse of claim(): the name goes first, so it is not left pointing at a process without
    // the object.
    m_bus.unregisterService(serviceName());
    m_bus.unregisterObject(objectPath);
}

std::expected<std::variant<std::unique_ptr<InstanceChannel>, Instance::Running>, SystemError>
BusChannel::claim() {
    std::unique_ptr<BusChannel> channel(new BusChannel);
    // The object is there before the name, so whoever finds the name can call it.
    if (!channel->m_bus.registerObject(
            objectPath, channel.get(),
            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals)) {
        return std::unexpected(busError(channel->m_bus.lastError()));
    }
    // Without queueing, a second process learns at once that the name is taken instead of waiting
    // in line to inherit it. Refusing replacement keeps the name here until it is released or the
    // process ends.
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
    // The queue is emptied before the loop, so nothing can be added to the list being walked. The
    // handler is already set by then, because answer() calls it.
    for (const Request& request : std::exchange(m_early, {})) {
        answer(request);
    }
}

void BusChannel::announceRun(const QString& name, int status, const QString& outcome) {
    Q_EMIT LayoutRan(name, status, outcome);
}

void BusChannel::accept(QStringList words, Answer make) {
    // The caller and message exist only during a bus call, so a direct C++ call does nothing.
    if (!calledFromDBus()) {
        return;
    }
    // The bus itself reports the sender's user, not the message. A failed lookup is refused just
    // like a different user.
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (!uid.isValid() || uid.value() != geteuid()) {
        sendErrorReply(QDBusError::AccessDenied, orvane::tr("cli.error.otherUser"));
        return;
    }
    // As on the socket: a request is a command line, not a load of data.
    qint64 size = 0;
    for (const QString& word : words) {
        // Each word counts 4 bytes plus 2 for every UTF-16 unit: "run", "--" and "Left" make 10 +
        // 8 + 12 = 30. A total equal to the limit still passes.
        size += 4 + 2 * word.size();
    }
    if (size > SocketChannel::requestLimit) {
        sendErrorReply(QDBusError::LimitsExceeded, orvane::tr("cli.error.tooLarge"));
        return;
    }
    // From here Qt sends no reply when the slot returns, which is why the slots leave their result
    // parameters unset. The reply must come from answer().
    setDelayedReply(true);
    // The message is copied because it is no longer available from the context once the slot has
    // returned.
    Request request{std::move(words), message(), make};
    if (m_handler) {
        answer(request);
    } else {
        m_early.push_back(std::move(request));
    }
}

void BusChannel::answer(const Request& request) {
    // The callback holds its own copies of the connection, call and answer function, so the
    // handler may reply after this request is gone.
    m_handler(request.words, [bus = m_bus, call = request.call, make = request.answer](
                                 const InstanceReply& reply) { bus.send(make(call, reply)); });
}

void BusChannel::Run(const QString& name, int& /*status*/, QString& /*outcome*/) {
    // The "--" ends the options, so a layout whose name begins with a dash is still taken as a
    // name.
    accept({QStringLiteral("run"), QStringLiteral("--"), name}, runAnswer);
}

void BusChannel::Undo(int& /*status*/, QString& /*outcome*/) {
    accept({QStringLiteral("undo")}, runAnswer);
}

void BusChannel::List(QList<BusLayout>& /*layouts*/) {
    accept({QStringLiteral("list")}, listAnswer);
}

void BusChannel::ShowGrid() {
    accept({QStringLiteral("grid")}, doneAnswer);
}

void BusChannel::ShowSettings() {
    accept({QStringLiteral("settings")}, doneAnswer);
}

void BusChannel::ShowPanel() {
    accept({QStringLiteral("panel")}, doneAnswer);
}

void BusChannel::Quit() {
    accept({QStringLiteral("quit")}, doneAnswer);
}

void BusChannel::Command(const QStringList& words, int& /*status*/, QString& /*output*/,
                         QString& /*errors*/) {
    accept(words, commandAnswer);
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
    // Blocks the calling thread until the reply arrives or the deadline passes; a timeout comes
    // back as an error message.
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
            // Ownership is checked every 20 ms. The deadline counts from the end of the call
            // above, so a quit can wait for both periods in turn.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return InstanceReply{};
    }
    if (answer.type() == QDBusMessage::ErrorMessage) {
        // The owner may disappear between the first check and the call, and this gives the same
        // result as finding no owner at the start.
        if (answer.errorName() == QLatin1StringView("org.freedesktop.DBus.Error.ServiceUnknown")) {
            return std::unexpected(Instance::NotRunning{});
        }
        return std::unexpected(SystemError{0, answer.errorMessage().toStdString()});
    }
    const QList<QVariant> values = answer.arguments();
    // Checked before converting, since toInt() gives 0 for a value it cannot convert, and a status
    // of 0 reads as success.
    if (answer.signature() != QLatin1StringView("iss") || values.size() != 3) {
        return std::unexpected(SystemError{0, orvane::tr("cli.error.noAnswer").toStdString()});
    }
    return InstanceReply{values[0].toInt(), values[1].toString(), values[2].toString()};
}

}  // namespace orvane
