// LocalHttpServer.h: a small HTTP/1.1 server on 127.0.0.1 for tests, with canned answers that
// can also stall, trickle or leave out their length.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTcpServer>

#include <map>
#include <utility>
#include <vector>

class QTcpSocket;

namespace orvane::testing {

// Serves each path its canned answer (404 with an empty body for any other) and records every
// request. Runs on the thread's event loop; REQUIRES a QCoreApplication.
class LocalHttpServer {
public:
    enum class Delivery {
        whole,        // Content-Length, the body, then the connection closes
        unannounced,  // no Content-Length: the body ends when the connection closes
        stall,        // announces more than the body, sends the first bytes, then nothing
        trickle,      // no Content-Length, then a byte every 20 ms, forever
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        Delivery delivery = Delivery::whole;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
    };

    LocalHttpServer();

    // http://127.0.0.1:<port><path>
    [[nodiscard]] QString url(const QString& path) const;
    void serve(const QByteArray& path, Response response) {
        m_responses[path] = std::move(response);
    }
    [[nodiscard]] const std::vector<Request>& requests() const { return m_requests; }

private:
    void answer(QTcpSocket* socket, const QByteArray& head);

    QTcpServer m_server;
    std::map<QByteArray, Response> m_responses;
    std::vector<Request> m_requests;
};

}  // namespace orvane::testing
