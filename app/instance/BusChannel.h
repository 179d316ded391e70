// BusChannel.h: the instance channel on the session bus: the well-known name of Orvane.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>

#include <vector>

#include "app/instance/InstanceChannel.h"

namespace orvane {

// The running Orvane owns "org.orvane.Orvane" on the session bus (never queued for, never given
// up to another) and answers the method Command(as words) -> (i status, s output, s errors) of
// its object "/org/orvane/Orvane", later when the request takes time. The bus daemon drops the
// name with the process, however it ends. A caller of another user is refused with AccessDenied.
//
//   gdbus call --session --dest org.orvane.Orvane --object-path /org/orvane/Orvane
//       --method org.orvane.Orvane.Command "['run', 'Left Half']"   (one line)
class BusChannel final : public InstanceChannel, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvane.Orvane")
    Q_DISABLE_COPY_MOVE(BusChannel)

public:
    // Whether this process can reach a session bus.
    [[nodiscard]] static bool isAvailable();

    // See Instance::claim and Instance::send; both on the session bus.
    [[nodiscard]] static std::expected<
        std::variant<std::unique_ptr<InstanceChannel>, Instance::Running>, SystemError>
    claim();
    [[nodiscard]] static std::expected<InstanceReply,
                                       std::variant<Instance::NotRunning, SystemError>>
    send(const QStringList& words);

    ~BusChannel() override;
    void serve(Handler handler) override;

public Q_SLOTS:
    // The bus method. Its reply is sent when the handler answers; the values returned here are
    // never sent.
    Q_SCRIPTABLE int Command(const QStringList& words, QString& output, QString& errors);

private:
    BusChannel();
    void answer(const QStringList& words, const QDBusMessage& call);

    QDBusConnection m_bus;
    Handler m_handler;
    // Requests that came before serve().
    std::vector<std::pair<QStringList, QDBusMessage>> m_early;
};

}  // namespace orvane
