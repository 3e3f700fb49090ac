#include "FakeProvider.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

struct FakeProvider::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool stalled = false;
};

namespace {

bool isInteger(const QJsonValue& value)
{
    return value.isDouble() && value.toDouble() == double(qint64(value.toDouble()));
}

// Checks that `object` has exactly the members allowed, each of the right type.
void checkMembers(const QJsonObject& object, const QString& where,
                  const QList<std::tuple<QString, std::function<bool(const QJsonValue&)>, bool>>& members,
                  QStringList& problems)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const auto& [name, valid, required] : members)
            known = known || name == it.key();
        if (!known)
            problems.append(where + QStringLiteral(": unknown member ") + it.key());
    }
    for (const auto& [name, valid, required] : members) {
        if (!object.contains(name)) {
            if (required)
                problems.append(where + QStringLiteral(": missing ") + name);
        } else if (!valid(object.value(name))) {
            problems.append(where + QStringLiteral(": wrong type of ") + name);
        }
    }
}

const auto isString = [](const QJsonValue& v) { return v.isString(); };
const auto isBool = [](const QJsonValue& v) { return v.isBool(); };
const auto isNumber = [](const QJsonValue& v) { return v.isDouble(); };
const auto isInt = [](const QJsonValue& v) { return isInteger(v); };

bool isRoleMessages(const QJsonValue& value, const QStringList& roles)
{
    const auto list = value.toArray();
    if (!value.isArray() || list.size() != roles.size())
        return false;
    for (int i = 0; i < roles.size(); ++i) {
        const auto message = list.at(i).toObject();
        if (message.size() != 2 || message.value(QLatin1String("role")).toString() != roles.at(i)
            || !message.value(QLatin1String("content")).isString())
            return false;
    }
    return true;
}

QByteArray reasonPhrase(int status)
{
    return status < 300 ? "OK" : status < 500 ? "Client Error" : "Server Error";
}

}

FakeProvider::Response FakeProvider::Response::json(int status, const QByteArray& body)
{
    Response response;
    response.status = status;
    response.headers = {{"Content-Type", "application/json"}};
    response.body = body;
    return response;
}

FakeProvider::Response FakeProvider::Response::eventStream(QList<QByteArray> pieces)
{
    Response response;
    response.headers = {{"Content-Type", "text/event-stream; charset=utf-8"}};
    response.pieces = std::move(pieces);
    return response;
}

FakeProvider::FakeProvider()
    : m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &FakeProvider::accept);
    m_fallback = [](const Request&) { return Response::json(500, R"({"error":{"message":"no scripted reply"}})"); };
}

FakeProvider::~FakeProvider() = default;

QString FakeProvider::baseURL() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void FakeProvider::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection* raw = connection.get();
        m_connections.push_back(std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { readFrom(*raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, raw] {
            if (raw->stalled) {
                raw->stalled = false;
                --m_open;
            }
        });
    }
}

void FakeProvider::readFrom(Connection& connection)
{
    connection.buffer += connection.socket->readAll();
    while (auto taken = LoopbackHttpRequest::take(connection.buffer)) {
        QElapsedTimer answering;
        answering.start();
        const Request request = std::move(*taken);
        m_requests.append(request);
        answer(connection, request);
        m_answerNanoseconds.append(answering.nsecsElapsed());
    }
}

void FakeProvider::answer(Connection& connection, const Request& request)
{
    ++m_open;
    Response response;
    const QStringList problems = m_checksRequests ? check(request) : QStringList();
    if (!problems.isEmpty()) {
        m_violations.append(problems);
        response = Response::json(400, R"({"error":{"message":"invalid request","type":"invalid_request_error"}})");
    } else if (!m_replies.empty()) {
        response = std::move(m_replies.front());
        m_replies.pop_front();
    } else {
        response = m_fallback(request);
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    const bool chunked = !response.pieces.isEmpty();
    if (chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (response.stall || response.closeEarly)
        head += "Content-Length: " + QByteArray::number(response.body.size() + 1000) + "\r\n";
    else
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "\r\n";
    QTcpSocket* socket = connection.socket;
    socket->write(head);
    if (chunked) {
        for (const QByteArray& piece : std::as_const(response.pieces))
            socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
    } else {
        socket->write(response.body);
    }
    if (response.stall) {
        connection.stalled = true;
        socket->flush();
        return;
    }
    if (response.closeEarly) {
        --m_open;
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    if (chunked)
        socket->write("0\r\n\r\n");
    socket->flush();
    --m_open;
}

QStringList FakeProvider::check(const Request& request)
{
    QStringList problems;
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    const QJsonObject body = document.object();
    const auto expectJson = [&] {
        if (request.method != "POST")
            problems.append(QStringLiteral("method ") + QString::fromLatin1(request.method));
        if (request.header("Content-Type") != "application/json")
            problems.append(QStringLiteral("content type"));
        if (!document.isObject())
            problems.append(QStringLiteral("body is not a JSON object"));
    };
    const auto expectBearer = [&] {
        if (!request.header("Authorization").startsWith("Bearer ") || request.header("Authorization").size() <= 7)
            problems.append(QStringLiteral("authorization"));
    };
    if (request.path == "/v1/chat/completions") {
        expectJson();
        expectBearer();
        checkMembers(body, QStringLiteral("chat"),
                     {{QStringLiteral("model"), isString, true},
                      {QStringLiteral("messages"),
                       [](const QJsonValue& v) {
                           return isRoleMessages(v, {QStringLiteral("system"), QStringLiteral("user")});
                       },
                       true},
                      {QStringLiteral("max_completion_tokens"), isInt, true},
                      {QStringLiteral("reasoning_effort"), isString, true},
                      {QStringLiteral("service_tier"), isString, false},
                      {QStringLiteral("temperature"), isNumber, false},
                      {QStringLiteral("stream"), isBool, false},
                      {QStringLiteral("stream_options"),
                       [](const QJsonValue& v) {
                           return v.isObject() && v.toObject().size() == 1
                               && v.toObject().value(QLatin1String("include_usage")).isBool();
                       },
                       false}},
                     problems);
        if (body.contains(QLatin1String("stream")) != body.contains(QLatin1String("stream_options")))
            problems.append(QStringLiteral("stream without stream_options"));
    } else if (request.path == "/v1/messages") {
        expectJson();
        if (request.header("anthropic-version") != "2023-06-01")
            problems.append(QStringLiteral("anthropic-version"));
        const bool bearer = !request.header("Authorization").isEmpty();
        if (bearer == !request.header("x-api-key").isEmpty())
            problems.append(QStringLiteral("exactly one of x-api-key and Authorization"));
        if (bearer && request.header("anthropic-beta") != "oauth-2025-04-20")
            problems.append(QStringLiteral("bearer without the OAuth beta header"));
        checkMembers(body, QStringLiteral("messages"),
                     {{QStringLiteral("model"), isString, true},
                      {QStringLiteral("max_tokens"), isInt, true},
                      {QStringLiteral("system"),
                       [](const QJsonValue& v) {
                           const auto block = v.toArray().first().toObject();
                           return v.toArray().size() == 1 && block.size() == 3
                               && block.value(QLatin1String("type")).toString() == QLatin1String("text")
                               && block.value(QLatin1String("text")).isString()
                               && block.value(QLatin1String("cache_control")).toObject()
                               == QJsonObject{{QStringLiteral("type"), QStringLiteral("ephemeral")}};
                       },
                       true},
                      {QStringLiteral("messages"),
                       [](const QJsonValue& v) { return isRoleMessages(v, {QStringLiteral("user")}); }, true},
                      {QStringLiteral("thinking"),
                       [](const QJsonValue& v) {
                           return v.toObject() == QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}};
                       },
                       false},
                      {QStringLiteral("temperature"), isNumber, false}},
                     problems);
    } else if (request.path == "/v1/responses") {
        expectJson();
        expectBearer();
        checkMembers(body, QStringLiteral("responses"),
                     {{QStringLiteral("model"), isString, true},
                      {QStringLiteral("service_tier"), isString, true},
                      {QStringLiteral("reasoning"),
                       [](const QJsonValue& v) {
                           return v.toObject() == QJsonObject{{QStringLiteral("effort"), QStringLiteral("none")}};
                       },
                       true},
                      {QStringLiteral("store"), isBool, true},
                      {QStringLiteral("max_output_tokens"), isInt, true},
                      {QStringLiteral("input"),
                       [](const QJsonValue& v) {
                           return isRoleMessages(v, {QStringLiteral("system"), QStringLiteral("user")});
                       },
                       true}},
                     problems);
    } else if (request.path == "/v1/systemone") {
        expectJson();
        expectBearer();
        if (request.header("Accept") != "application/json")
            problems.append(QStringLiteral("accept"));
        checkMembers(body, QStringLiteral("systemone"),
                     {{QStringLiteral("state"), [](const QJsonValue&) { return true; }, true},
                      {QStringLiteral("model"), isString, true},
                      {QStringLiteral("questions"), [](const QJsonValue& v) { return v.isObject(); }, true}},
                     problems);
    } else if (request.path.startsWith("/v2/transcript")) {
        if (request.method != "GET" || request.header("Authorization").isEmpty()
            || request.header("Authorization").startsWith("Bearer "))
            problems.append(QStringLiteral("transcript list request"));
    } else if (request.path == "/v1/models") {
        if (request.method != "HEAD" && request.method != "GET")
            problems.append(QStringLiteral("models method"));
    } else {
        problems.append(QStringLiteral("unknown path ") + QString::fromLatin1(request.path));
    }
    return problems;
}
