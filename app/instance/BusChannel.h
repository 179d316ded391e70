// BusChannel.h: the instance channel on the session bus: the well-known name of Orvane.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>

#include <vector>

#include "app/instance/InstanceChannel.h"

namespace orvane {

// One layout as the bus method List gives it: its name, the name of its shortcut (empty when it
// has none) and its id; D-Bus type (sss).
struct BusLayout {
    QString name;
    QString shortcut;
    QString id;
    friend bool operator==(const BusLayout&, const BusLayout&) = default;
};

// The running Orvane owns "org.orvane.Orvane" on the session bus (never queued for, never given
// up to another) and answers the methods of the interface "org.orvane.Orvane" of its object
// "/org/orvane/Orvane", described in org.orvane.Orvane.xml beside this file: the typed ones,
// and Command(as words) -> (i status, s output, s errors), which takes the words after `orvane`
// on a command line. Each is answered when the request is over, later when it takes time. The
// bus daemon drops the name with the process, however it ends. A caller of another user is
// refused with AccessDenied.
//
//   gdbus call --session --dest org.orvane.Orvane --object-path /org/orvane/Orvane
//       --method org.orvane.Orvane.Run 'Left Half'   (one line)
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

    // The layouts of an `orvane list` text, one a line of three tab-separated fields.
    [[nodiscard]] static QList<BusLayout> layouts(const QString& listing);

    ~BusChannel() override;
    void serve(Handler handler) override;
    void announceRun(const QString& name, int status, const QString& outcome) override;

    // The bus methods, every result named. Each reply is sent when the handler answers; the
    // values set here are never sent. A method without results that fails is answered with the
    // error "org.orvane.Orvane.Error.Failed" and the message Orvane would print.
public Q_SLOTS:
    // Runs the layout with this name or id on the active window, as `orvane run` does: the exit
    // status `orvane run` would end with, and the outcome it would print.
    Q_SCRIPTABLE void Run(const QString& name, int& status, QString& outcome);
    // Puts the active window back, as `orvane undo` does.
    Q_SCRIPTABLE void Undo(int& status, QString& outcome);
    // The layouts in library order, as `orvane list` prints them.
    Q_SCRIPTABLE void List(QList<orvane::BusLayout>& layouts);
    Q_SCRIPTABLE void ShowGrid();
    Q_SCRIPTABLE void ShowSettings();
    // Drops the tray icon's panel.
    Q_SCRIPTABLE void ShowPanel();
    Q_SCRIPTABLE void Quit();
    // The words after `orvane` on a command line.
    Q_SCRIPTABLE void Command(const QStringList& words, int& status, QString& output,
                              QString& errors);

Q_SIGNALS:
    // A layout ran, however it was asked for (see InstanceChannel::announceRun).
    Q_SCRIPTABLE void LayoutRan(const QString& name, int status, const QString& outcome);

private:
    // How a method's reply message is made from the handler's reply to its call.
    using Answer = QDBusMessage (*)(const QDBusMessage& call, const InstanceReply& reply);
    struct Request {
        QStringList words;
        QDBusMessage call;
        Answer answer;
    };

    BusChannel();
    // Hands the words of a bus call to the handler, or keeps them until serve(); refuses another
    // user's call.
    void accept(QStringList words, Answer make);
    void answer(const Request& request);

    QDBusConnection m_bus;
    Handler m_handler;
    // Requests that came before serve().
    std::vector<Request> m_early;
};

}  // namespace orvane

Q_DECLARE_METATYPE(orvane::BusLayout)
