// SocketChannel.h: the instance channel where no session bus exists: a lock and a local socket.
#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

#include "app/instance/InstanceChannel.h"

class QLocalServer;
class QLocalSocket;

namespace orvane {

// The running Orvane holds an exclusive flock on "instance.lock" in the runtime folder for its
// whole life and listens on "instance.socket" beside it. The kernel drops the lock when the
// process ends however it ends, so a lock file left behind blocks nobody, and the new holder
// replaces the socket file the killed one left. A request is a QDataStream'd QStringList; the
// reply its status, output and errors. Connections from another user are closed unanswered.
class SocketChannel final : public InstanceChannel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SocketChannel)

public:
    // The folder of the lock and the socket: "org.orvane.Orvane" in $XDG_RUNTIME_DIR, or
    // "org.orvane.Orvane-<uid>" in $TMPDIR (else /tmp) when that is unset. Created with mode
    // 0700; an existing one must be a real folder owned by the user, and loses any access of
    // group and others. An error when it cannot be made so.
    [[nodiscard]] static std::expected<QString, SystemError> folder();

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
    SocketChannel(int lock, std::unique_ptr<QLocalServer> server);
    void accept();
    void read(QLocalSocket* socket);

    int m_lock = -1;
    std::unique_ptr<QLocalServer> m_server;
    Handler m_handler;
};

}  // namespace orvane
