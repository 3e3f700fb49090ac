#include "FakeAccountService.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

struct FakeAccountService::Connection {
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    bool answered = false;
    bool waiting = false;
    Request request;
};

QByteArray FakeAccountService::Request::header(const QByteArray& name) const
{
    for (const auto& [field, value] : headers)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QJsonObject FakeAccountService::Request::json() const
{
    return QJsonDocument::fromJson(body).object();
}

FakeAccountService::Response FakeAccountService::Response::json(int status, const QJsonObject& object)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact), {}};
}

FakeAccountService::FakeAccountService()
    : m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
}

FakeAccountService::~FakeAccountService()
{
    for (auto& connection : m_connections)
        if (connection->socket)
            connection->socket->abort();
}

QString FakeAccountService::api() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_server->serverPort())
        + QString::fromLatin1(basePath);
}

int FakeAccountService::count(const QByteArray& route) const
{
    return int(requestsTo(route).size());
}

QList<FakeAccountService::Request> FakeAccountService::requestsTo(const QByteArray& route) const
{
    QList<Request> found;
    for (const auto& request : m_requests)
        if (request.route == route)
            found.append(request);
    return found;
}

int FakeAccountService::waiting() const
{
    int n = 0;
    for (const auto& connection : m_connections)
        n += connection->waiting ? 1 : 0;
    return n;
}

void FakeAccountService::release(const QByteArray& route)
{
    m_held.remove(route);
    for (auto& connection : m_connections)
        if (connection->waiting && connection->request.route == route)
            answer(*connection);
}

void FakeAccountService::accept()
{
    while (auto* socket = m_server->nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        auto* raw = connection.get();
        m_connections.push_back(std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { readFrom(*raw); });
        connect(socket, &QTcpSocket::disconnected, this, [raw] { raw->waiting = false; });
    }
}

void FakeAccountService::readFrom(Connection& connection)
{
    connection.buffer += connection.socket->readAll();
    while (!connection.answered) {
        const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = connection.buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        QByteArray path = start.value(1);
        request.route = path.startsWith(basePath) ? path.mid(basePath.size()) : path;
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            if (line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        if (connection.buffer.size() < end + 4 + length)
            return;
        request.body = connection.buffer.mid(end + 4, length);
        connection.buffer.remove(0, end + 4 + length);
        m_requests.append(request);
        connection.request = request;
        connection.waiting = true;
        if (!m_held.value(request.route))
            answer(connection);
        return;
    }
}

void FakeAccountService::answer(Connection& connection)
{
    connection.waiting = false;
    const auto handler = m_routes.value(connection.request.route);
    const Response response = handler ? handler(connection.request) : Response{404, "{}", {}};
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\n";
    out += "Content-Type: application/json\r\nConnection: close\r\n";
    for (const auto& [field, value] : response.headers)
        out += field + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n" + response.body;
    connection.socket->write(out);
    connection.socket->disconnectFromHost();
}
