#include "FakeHostedService.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

struct FakeHostedService::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
};

namespace {
QByteArray routeOf(const FakeHostedService::Request& request)
{
    QByteArray path = request.path;
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    return request.method + ' ' + path;
}
}

FakeHostedService::Reply FakeHostedService::Reply::json(int status, const QByteArray& body)
{
    return Reply{status, {{"Content-Type", "application/json"}}, body, false};
}

FakeHostedService::Reply FakeHostedService::Reply::redirect(const QByteArray& location)
{
    return Reply{302, {{"Location", location}}, {}, false};
}

FakeHostedService::Reply FakeHostedService::tokenReply(const QByteArray& token, double expiresAt)
{
    QJsonObject object{{QStringLiteral("token"), QString::fromUtf8(token)}, {QStringLiteral("expires_at"), expiresAt}};
    return Reply::json(200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

FakeHostedService::FakeHostedService()
    : m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
}

FakeHostedService::~FakeHostedService() = default;

QString FakeHostedService::origin() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port());
}

quint16 FakeHostedService::port() const
{
    return m_server->serverPort();
}

void FakeHostedService::route(const QByteArray& route, Handler handler)
{
    m_routes.insert(route, std::move(handler));
}

void FakeHostedService::route(const QByteArray& route, Reply reply)
{
    m_routes.insert(route, [reply](const Request&) { return reply; });
}

int FakeHostedService::count(const QByteArray& route) const
{
    return int(requests(route).size());
}

QList<FakeHostedService::Request> FakeHostedService::requests(const QByteArray& route) const
{
    QList<Request> result;
    for (const Request& request : m_requests)
        if (route.isEmpty() || routeOf(request) == route)
            result.append(request);
    return result;
}

void FakeHostedService::releaseHeld()
{
    auto held = std::move(m_held);
    m_held.clear();
    for (auto& [socket, reply] : held) {
        reply.held = false;
        send(socket, reply);
    }
}

void FakeHostedService::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        socket->setParent(this);
        Connection* raw = connection.get();
        m_connections.push_back(std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { readFrom(*raw); });
    }
}

void FakeHostedService::readFrom(Connection& connection)
{
    if (!connection.socket)
        return;
    connection.buffer += connection.socket->readAll();
    while (auto taken = LoopbackHttpRequest::take(connection.buffer)) {
        const Request request = std::move(*taken);
        m_requests.append(request);
        const auto handler = m_routes.constFind(routeOf(request));
        Reply reply
            = handler == m_routes.constEnd() ? Reply::json(404, R"({"error":"not found"})") : (*handler)(request);
        if (reply.held)
            m_held.emplace_back(connection.socket.data(), reply);
        else
            send(connection.socket, reply);
    }
}

void FakeHostedService::send(QTcpSocket* socket, const Reply& reply)
{
    if (!socket)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    socket->write(head + reply.body);
    socket->flush();
}
