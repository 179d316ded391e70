// SocketChannel.h: the instance channel where no session bus exists: a lock and a local socket.
#pragma once

#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

#include "app/client/RuntimeFolder.h"
#include "app/instance/InstanceChannel.h"

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace orvane {

// The running Orvane holds an exclusive flock on "instance.lock" in the runtime folder for its
// whole life and listens on "instance.socket" beside it. The kernel drops the lock when the
// process ends however it ends, so a lock file left behind blocks nobody, and the new holder
// replaces the socket file the killed one left. A request is a QDataStream'd QStringList; the
// reply its status, output and errors. Connections from another user are closed unanswered, and
// so are, past connectionLimit connections waiting for their request, the one that has waited
// longest, a request whose counts cannot fit in requestLimit bytes, and
// one not whole within requestTimeout. When the process runs out of file descriptors, accepting
// pauses and starts again shortly after: the socket is never closed while Orvane runs.
class SocketChannel final : public InstanceChannel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SocketChannel)

public:
    // The folder of the lock and the socket, made where missing: "org.orvane.Orvane" in
    // $XDG_RUNTIME_DIR, or the user's own fallback folder when that is unset, in ~/.cache should
    // the one in /tmp be taken (home from $HOME, else from the password database).
    [[nodiscard]] static std::expected<client::RuntimeFolder, SystemError> runtimeFolder();
    // runtimeFolder()'s path.
    [[nodiscard]] static std::expected<QString, SystemError> folder();

    // The largest request, in bytes.
    static constexpr qint64 requestLimit = 64 * 1024;
    // The most connections waiting for their request at once.
    static constexpr int connectionLimit = 64;
    // How long a connection may take to send its whole request.
    static constexpr std::chrono::seconds requestTimeout{5};

    // See Instance::claim and Instance::send; both in `folder`.
    [[nodiscard]] static std::expected<
        std::variant<std::unique_ptr<InstanceChannel>, Instance::Running>, SystemError>
    claim(const QString& folder);
    [[nodiscard]] static std::expected<InstanceReply,
                                       std::variant<Instance::NotRunning, SystemError>>
    send(const QString& folder, const QStringList& words, bool waitForStart);

    ~SocketChannel() override;
    void serve(Handler handler) override;

private:
    SocketChannel(int lock, int listener);
    void accept();
    void read(QLocalSocket* socket);

    int m_lock = -1;
    int m_listener = -1;
    QSocketNotifier* m_incoming = nullptr;
    // Accepting again after the descriptors ran out.
    QTimer* m_resume = nullptr;
    // The connections whose request has yet to come, oldest first.
    std::vector<QPointer<QLocalSocket>> m_waiting;
    Handler m_handler;
};

}  // namespace orvane
