// LocalHttpServer.cpp: accepting connections, reading request heads and sending canned answers.
#include "app/tests/LocalHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace orvane::testing {

// Port 0 lets the system pick a free port, which url() reads back, so servers in parallel test
// runs do not collide. The connections capture this, so the object must not move.
LocalHttpServer::LocalHttpServer() {
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        qFatal("the test server cannot listen on 127.0.0.1");
    }
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(&m_server);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // A request head may arrive in several pieces. The closure shares ownership of this
            // buffer, which therefore lasts as long as the socket's connection.
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                if (head->endsWith("\r\n\r\n")) {
                    socket->readAll();  // one request per connection
                    return;
                }
                head->append(socket->readAll());
                // Searching the whole buffer also finds a blank line that was split between two
                // reads.
                if (head->contains("\r\n\r\n")) {
                    answer(socket, *head);
                }
            });
        }
    });
}

QString LocalHttpServer::url(const QString& path) const {
    // The path is inserted last, so a percent sign in it, as in "%20", is not taken for a
    // placeholder.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LocalHttpServer::answer(QTcpSocket* socket, const QByteArray& head) {
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    // Splitting at the line feed leaves a carriage return, which trimmed() removes. value() yields
    // an empty array where a part is missing, so a malformed line does not index out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request{requestLine.value(0), requestLine.value(1), {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Cutting at the first colon keeps later ones in the value, as in a host with a port.
        // Lines without a name are skipped, and a repeated header keeps its last value.
        if (colon > 0) {
            request.headers[lines[i].left(colon).trimmed().toLower()] =
                lines[i].mid(colon + 1).trimmed();
        }
    }
    // Recorded before the lookup, so requests answered with 404 or stalled are listed too.
    m_requests.push_back(request);

    const auto found = m_responses.find(request.path);
    const Response response = found != m_responses.end() ? found->second : Response{404, {}, {}};
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Canned\r\n";
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
    }
    switch (response.delivery) {
        case Delivery::whole:
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
            break;
        case Delivery::unannounced:
        case Delivery::trickle:
            out += "Connection: close\r\n";
            break;
        case Delivery::stall:
            // A body of 50 bytes announces 1050 and sends 16, so the client goes on waiting.
            out += "Content-Length: " + QByteArray::number(response.body.size() + 1000) + "\r\n";
            break;
    }
    out += "\r\n";
    switch (response.delivery) {
        case Delivery::whole:
        case Delivery::unannounced:
            socket->write(out + response.body);
            // Qt closes the socket only after the pending bytes have been written.
            socket->disconnectFromHost();
            break;
        case Delivery::stall:
            socket->write(out + response.body.left(16));
            break;
        case Delivery::trickle: {
            socket->write(out);
            // As a child of the socket, the timer stops when the connection ends and the socket is
            // deleted.
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            timer->start(20);
            break;
        }
    }
}

}  // namespace orvane::testing
