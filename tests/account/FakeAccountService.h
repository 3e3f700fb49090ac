#pragma once
// A loopback stand-in for the maker's account service: an HTTP/1.1 server on
// 127.0.0.1 whose routes are scripted per test. It records and counts every
// request, can hold the answers of a route until the test releases them (a
// slow service, without real waiting), and answers unknown routes with 404.
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

class FakeAccountService : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray route; // the path below the API base, e.g. "refresh_token"
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const;
        QJsonObject json() const;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;

        static Response json(int status, const QJsonObject& object);
    };
    using Handler = std::function<Response(const Request&)>;

    static inline const QByteArray basePath = QByteArrayLiteral("/v0/location/us-east-1/users/");

    FakeAccountService();
    ~FakeAccountService() override;

    // "http://127.0.0.1:<port>/v0/location/us-east-1/users/"
    QString api() const;

    void route(const QByteArray& route, Handler handler) { m_routes.insert(route, std::move(handler)); }
    void route(const QByteArray& route, Response response)
    {
        m_routes.insert(route, [response](const Request&) { return response; });
    }
    // Answers of `route` wait until release(); a request already waiting stays.
    void hold(const QByteArray& route) { m_held.insert(route, true); }
    void release(const QByteArray& route);

    int count(const QByteArray& route) const;
    const QList<Request>& requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray& route) const;
    int waiting() const;

private:
    struct Connection;
    void accept();
    void readFrom(Connection& connection);
    void answer(Connection& connection);

    QTcpServer* m_server;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QHash<QByteArray, Handler> m_routes;
    QHash<QByteArray, bool> m_held;
    QList<Request> m_requests;
};
