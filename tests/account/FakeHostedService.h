#pragma once
// A loopback stand-in for the hosted service and the account service: an
// HTTP/1.1 server on 127.0.0.1 whose answers are scripted per route
// ("POST /v1/installations"). It records every request, counts them per
// route (the single-flight checks), and can hold answers back until the test
// releases them (slow answers, requests still in flight).
#include "support/LoopbackHttpRequest.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

class FakeHostedService : public QObject {
public:
    using Request = LoopbackHttpRequest;

    struct Reply {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Kept back until releaseHeld().
        bool held = false;

        static Reply json(int status, const QByteArray& body);
        static Reply redirect(const QByteArray& location);
    };

    using Handler = std::function<Reply(const Request&)>;

    FakeHostedService();
    ~FakeHostedService() override;

    // "http://127.0.0.1:<port>"
    QString origin() const;
    quint16 port() const;

    // Answers every request of `route` ("GET /v1/status"); a route without a
    // handler gets 404.
    void route(const QByteArray& route, Handler handler);
    void route(const QByteArray& route, Reply reply);

    // Requests received for `route`, or for every route when empty.
    int count(const QByteArray& route = {}) const;
    QList<Request> requests(const QByteArray& route = {}) const;
    int heldCount() const { return int(m_held.size()); }
    // Sends every answer kept back so far.
    void releaseHeld();

    // A registration answer: {"token": token, "expires_at": expiresAt}.
    static Reply tokenReply(const QByteArray& token, double expiresAt);

private:
    struct Connection;
    void accept();
    void readFrom(Connection& connection);
    void send(QTcpSocket* socket, const Reply& reply);

    QTcpServer* m_server;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QHash<QByteArray, Handler> m_routes;
    QList<Request> m_requests;
    std::vector<std::pair<QPointer<QTcpSocket>, Reply>> m_held;
};
