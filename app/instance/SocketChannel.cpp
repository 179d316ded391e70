// SocketChannel.cpp: the per-user runtime folder, the instance lock and the local socket.
#include "app/instance/SocketChannel.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "WindowSystem/AppIdentity.h"
#include "app/texts/Localization.h"
#include "app/texts/Utf8Text.h"

namespace orvane {

namespace {

using Clock = std::chrono::steady_clock;

// A request larger than this is no command line: the connection is dropped.
constexpr qint64 requestLimit = 64 * 1024;
constexpr auto streamVersion = QDataStream::Qt_6_0;

QString lockPath(const QString& folder) {
    return folder + QStringLiteral("/instance.lock");
}
QString socketPath(const QString& folder) {
    return folder + QStringLiteral("/instance.socket");
}

int openLock(const QString& folder) {
    return ::open(QFile::encodeName(lockPath(folder)).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                  0600);
}

// Whether some process holds the instance lock now.
bool lockIsHeld(const QString& folder) {
    const int fd = openLock(folder);
    if (fd < 0) {
        return false;
    }
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Milliseconds left until `deadline`, at least 1 so that a wait still looks once.
int remaining(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, left.count()));
}

SystemError noAnswer() {
    return SystemError{0, orvane::tr("cli.error.noAnswer").toStdString()};
}

// Whether the process at the other end of `socket` runs as this user.
bool isSameUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                      &size) == 0 &&
           peer.uid == geteuid();
}

}  // namespace

std::expected<QString, SystemError> SocketChannel::folder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString name = fromUtf8(AppIdentity::identifier);
    QString path;
    if (!runtime.isEmpty()) {
        path = QFile::decodeName(runtime) + QLatin1Char('/') + name;
    } else {
        path = QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') +
               QString::number(geteuid());
    }
    const QByteArray native = QFile::encodeName(path);
    // The error of errno `code`, naming the folder.
    const auto failure = [&](int code) {
        SystemError error = SystemError::fromErrno(code);
        error.description = path.toStdString() + ": " + error.description;
        return std::unexpected(std::move(error));
    };
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return failure(errno);
    }
    struct stat status {};
    if (lstat(native.constData(), &status) != 0) {
        return failure(errno);
    }
    // Someone else's folder, or a link to one, could let another user answer in Orvane's name.
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
        return failure(EPERM);
    }
    if ((status.st_mode & 077) != 0 && chmod(native.constData(), 0700) != 0) {
        return failure(errno);
    }
    return path;
}

SocketChannel::SocketChannel(int lock, std::unique_ptr<QLocalServer> server)
    : m_lock(lock), m_server(std::move(server)) {}

SocketChannel::~SocketChannel() {
    m_server.reset();
    if (m_lock >= 0) {
        ::close(m_lock);
    }
}

std::expected<std::variant<std::unique_ptr<InstanceChannel>, Instance::Running>, SystemError>
SocketChannel::claim(const QString& folder) {
    const int lock = openLock(folder);
    if (lock < 0) {
        return std::unexpected(SystemError::fromErrno(errno));
    }
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lock);
        if (error == EWOULDBLOCK) {
            return Instance::Running{};
        }
        return std::unexpected(SystemError::fromErrno(error));
    }
    // The lock is ours, so a socket file there is a killed Orvane's.
    const QString path = socketPath(folder);
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        ::close(lock);
        return std::unexpected(SystemError{0, server->errorString().toStdString()});
    }
    return std::unique_ptr<InstanceChannel>(new SocketChannel(lock, std::move(server)));
}

void SocketChannel::serve(Handler handler) {
    m_handler = std::move(handler);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, this, &SocketChannel::accept);
    accept();
}

void SocketChannel::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            socket->abort();
            continue;
        }
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void SocketChannel::read(QLocalSocket* socket) {
    if (socket->bytesAvailable() > requestLimit) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(streamVersion);
    in.startTransaction();
    QStringList words;
    in >> words;
    if (!in.commitTransaction()) {
        return;  // the rest of the request is still on its way
    }
    // One request per connection.
    QObject::disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const QPointer<QLocalSocket> asking(socket);
    m_handler(words, [asking](const InstanceReply& reply) {
        if (!asking) {
            return;  // the asking process is gone
        }
        QDataStream out(asking.data());
        out.setVersion(streamVersion);
        out << qint32(reply.status) << reply.output << reply.errors;
        // Written out now: a quit ends the process before the loop would write it.
        asking->flush();
        asking->disconnectFromServer();  // once what was written has gone out
    });
}

std::expected<InstanceReply, std::variant<Instance::NotRunning, SystemError>> SocketChannel::send(
    const QString& folder, const QStringList& words, bool waitForStart) {
    const QString path = socketPath(folder);
    QLocalSocket socket;
    const auto started = Clock::now() + Instance::startDeadline;
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(remaining(started))) {
            break;
        }
        // Nobody listens: a starting Orvane (the lock held) is given its time to start.
        if (!waitForStart || !lockIsHeld(folder) || Clock::now() >= started) {
            return std::unexpected(Instance::NotRunning{});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    {
        QDataStream out(&socket);
        out.setVersion(streamVersion);
        out << words;
    }
    const auto answered = Clock::now() + Instance::replyDeadline;
    QDataStream in(&socket);
    in.setVersion(streamVersion);
    InstanceReply reply;
    for (;;) {
        in.startTransaction();
        qint32 status = 0;
        in >> status >> reply.output >> reply.errors;
        if (in.commitTransaction()) {
            reply.status = status;
            break;
        }
        // False when the deadline passed or the other end closed before the whole reply came.
        if (!socket.waitForReadyRead(remaining(answered)) &&
            (Clock::now() >= answered || socket.state() != QLocalSocket::ConnectedState)) {
            return std::unexpected(noAnswer());
        }
    }
    // A quit is done when the Orvane is gone, and with it its lock.
    if (words.value(0) == QLatin1StringView("quit")) {
        const auto gone = Clock::now() + Instance::startDeadline;
        while (lockIsHeld(folder)) {
            if (Clock::now() >= gone) {
                return std::unexpected(noAnswer());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return reply;
}

}  // namespace orvane
