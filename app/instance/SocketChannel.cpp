// SocketChannel.cpp: the per-user runtime folder, the instance lock and the local socket.
#include "app/instance/SocketChannel.h"

#include <QDataStream>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "app/client/RuntimeFolder.h"
#include "app/texts/Localization.h"
#include "app/texts/Utf8Text.h"

namespace orvane {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto streamVersion = QDataStream::Qt_6_0;
constexpr quint32 nullString = 0xFFFFFFFF;
// How soon accepting starts again after the process ran out of file descriptors.
constexpr std::chrono::milliseconds resumeDelay{200};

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

// Whether the process at the other end of the connection `fd` runs as this user.
bool isSameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

quint32 get32(QByteArrayView bytes, qsizetype at) {
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    }
    return value;
}

// What the start of a connection's bytes holds: the size of the whole request once it is all
// there; none while more is to come; false when its counts cannot be right, since more strings,
// or longer ones, than SocketChannel::requestLimit bytes hold are announced. Checked before the
// data stream reads the request, which would make room for every string it is told of.
std::expected<std::optional<qsizetype>, bool> requestSize(QByteArrayView bytes) {
    constexpr qsizetype limit = SocketChannel::requestLimit;
    if (bytes.size() < 4) {
        return std::nullopt;
    }
    const quint32 count = get32(bytes, 0);
    // Every string takes at least its 4-byte length.
    if (qint64{count} * 4 > limit - 4) {
        return std::unexpected(false);
    }
    qsizetype at = 4;
    for (quint32 i = 0; i < count; ++i) {
        if (bytes.size() < at + 4) {
            return std::nullopt;
        }
        const quint32 length = get32(bytes, at);
        at += 4;
        if (length == nullString) {
            continue;
        }
        if (length % 2 != 0 || qint64{length} > limit - at) {
            return std::unexpected(false);
        }
        if (bytes.size() < at + static_cast<qsizetype>(length)) {
            return std::nullopt;
        }
        at += static_cast<qsizetype>(length);
    }
    return at;
}

// A listening socket at `path`, closed to everyone else; the errno of the failing step.
std::expected<int, int> listenAt(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        return std::unexpected(ENAMETOOLONG);
    }
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return std::unexpected(errno);
    }
    // The lock is ours, so a socket file there is a killed Orvane's.
    ::unlink(native.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(native.constData(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(fd);
        return std::unexpected(error);
    }
    return fd;
}

}  // namespace

std::expected<client::RuntimeFolder, SystemError> SocketChannel::runtimeFolder() {
    std::string home = client::homeFromEnvironment();
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir) {
            home = entry->pw_dir;
        }
    }
    return client::runtimeFolder(true, home);
}

std::expected<QString, SystemError> SocketChannel::folder() {
    auto found = runtimeFolder();
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    return QFile::decodeName(QByteArray::fromStdString(found->path));
}

SocketChannel::SocketChannel(int lock, int listener)
    : m_lock(lock),
      m_listener(listener),
      m_incoming(new QSocketNotifier(listener, QSocketNotifier::Read, this)),
      m_resume(new QTimer(this)) {
    m_incoming->setEnabled(false);
    m_resume->setSingleShot(true);
    m_resume->setInterval(resumeDelay);
    connect(m_resume, &QTimer::timeout, this, [this] {
        m_incoming->setEnabled(true);
        accept();
    });
}

SocketChannel::~SocketChannel() {
    delete m_incoming;
    ::close(m_listener);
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
    const auto listener = listenAt(socketPath(folder));
    if (!listener) {
        ::close(lock);
        return std::unexpected(SystemError::fromErrno(listener.error()));
    }
    return std::unique_ptr<InstanceChannel>(new SocketChannel(lock, *listener));
}

void SocketChannel::serve(Handler handler) {
    m_handler = std::move(handler);
    connect(m_incoming, &QSocketNotifier::activated, this, &SocketChannel::accept);
    m_incoming->setEnabled(true);
    accept();
}

void SocketChannel::accept() {
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: the waiting connections stay queued, and the
                // socket listens on; accepting starts again shortly.
                m_incoming->setEnabled(false);
                m_resume->start();
            }
            return;
        }
        if (!isSameUser(fd)) {
            ::close(fd);
            continue;
        }
        // At the limit, the connection that has waited longest without sending its request
        // makes room: a flood of idle ones never shuts a real request out.
        std::erase_if(m_waiting, [](const QPointer<QLocalSocket>& s) { return s.isNull(); });
        if (static_cast<int>(m_waiting.size()) >= connectionLimit) {
            QPointer<QLocalSocket> oldest = m_waiting.front();
            m_waiting.erase(m_waiting.begin());
            oldest->abort();
        }
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            delete socket;
            ::close(fd);
            continue;
        }
        m_waiting.emplace_back(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A connection that does not send its whole request in time is closed; the timer goes
        // once the request is whole.
        auto* timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, &QLocalSocket::abort);
        timeout->start(requestTimeout);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void SocketChannel::read(QLocalSocket* socket) {
    const auto size = requestSize(socket->peek(requestLimit));
    if (!size) {
        socket->abort();
        return;
    }
    if (!*size) {
        return;  // the rest of the request is still on its way
    }
    const QByteArray request = socket->read(**size);
    QDataStream in(request);
    in.setVersion(streamVersion);
    QStringList words;
    in >> words;
    // One request per connection.
    delete socket->findChild<QTimer*>();
    std::erase(m_waiting, QPointer(socket));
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
