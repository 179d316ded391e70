// InstanceChannel.h: one Orvane per session, and the channel through which later starts and the
// command line reach it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <variant>

#include "app/client/ClientReply.h"
#include "model/SystemError.h"

namespace orvane {

// What the running Orvane answers a request: the exit status for the asking process and what it
// prints on standard output and on standard error.
struct InstanceReply {
    int status = 0;
    QString output;
    QString errors;
    friend bool operator==(const InstanceReply&, const InstanceReply&) = default;
};

// The running Orvane's end of the channel. Requests are the words of a command line
// (Command::words); each is answered once, through the function handed to the handler, which
// may be called later (a run answers when the window has moved). Main thread only.
//
// Where a session bus exists the channel is the well-known name "org.orvane.Orvane" on it
// (object "/org/orvane/Orvane", method "org.orvane.Orvane.Command", an array of strings in, the
// status and the two texts out); elsewhere it is a local socket beside a lock file in a folder
// of $XDG_RUNTIME_DIR that only the user can open. Either way only processes of the same user are
// answered.
class InstanceChannel : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceChannel)

public:
    using Reply = std::function<void(const InstanceReply&)>;
    using Handler = std::function<void(const QStringList& words, Reply reply)>;

    ~InstanceChannel() override;

    // Starts answering requests with `handler`; those that came before are answered now.
    virtual void serve(Handler handler) = 0;

    // Tells whoever listens that a layout ran, however it was asked for (a shortcut, the panel,
    // the command line): its name, the status a run from the command line would end with, and
    // its outcome. The bus channel sends its signal LayoutRan; the socket channel has no one
    // to tell.
    virtual void announceRun(const QString& name, int status, const QString& outcome);

protected:
    explicit InstanceChannel(QObject* parent = nullptr) : QObject(parent) {}
};

namespace Instance {

// Another Orvane is the one of this session.
struct Running {
    friend bool operator==(const Running&, const Running&) = default;
};
// No Orvane runs in this session.
struct NotRunning {
    friend bool operator==(const NotRunning&, const NotRunning&) = default;
};

// How long a request may take (the orvane program waits as long).
inline constexpr std::chrono::seconds replyDeadline = client::replyDeadline;
// How long a start waits for a starting Orvane to listen, and a quit for it to be gone.
inline constexpr std::chrono::seconds startDeadline{10};

// Makes this process the one Orvane of the session, or finds that another one is. A lock left
// by an Orvane that was killed does not count: the kernel released it with the process.
// REQUIRES: a QCoreApplication, on its main thread.
[[nodiscard]] std::expected<std::variant<std::unique_ptr<InstanceChannel>, Running>, SystemError>
claim();

// Hands a request to the running Orvane and waits for its reply (blocking, no event loop).
// `waitForStart`: an Orvane that holds the session but does not listen yet is waited for; without
// it, only one that listens counts as running. A `quit` is answered once the Orvane is gone.
// REQUIRES: as claim().
[[nodiscard]] std::expected<InstanceReply, std::variant<NotRunning, SystemError>> send(
    const QStringList& words, bool waitForStart);

}  // namespace Instance

}  // namespace orvane
