#include "account/TalvenoraLoginCallback.h"

#include "core/async/Continuation.h"
#include "core/error/CancellationError.h"
#include "core/queue/SerialQueue.h"
#include "core/shared/SharedSlot.h"
#include "core/time/LiveClock.h"
#include "net/NetworkError.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <map>

namespace {

const QString callbackPath = QStringLiteral("/quive/callback");
const QString loopbackHost = QStringLiteral("127.0.0.1");

// The listeners' thread is shared by them all and outlives each of them, so
// a cancellation that arrives after a listener has gone still finds a
// running queue; it ends with the application.
SharedSlot<SerialQueue>& listenerQueueSlot()
{
    static SharedSlot<SerialQueue> slot;
    return slot;
}
void endListenerQueue()
{
    listenerQueueSlot().take();
}
std::shared_ptr<SerialQueue> listenerQueue()
{
    return listenerQueueSlot().get(
        [] { return std::make_shared<SerialQueue>(QStringLiteral("com.vek.vorlentic.login-callback")); },
        endListenerQueue);
}

QString urlSafeBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool isCodeCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
}

bool isAuthorizationCode(const QString& code)
{
    return code.size() == 43 && std::all_of(code.begin(), code.end(), isCodeCharacter);
}

QString trimmedOfBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

struct QueryItem {
    QString name;
    std::optional<QString> value;
};

// The query's items, names and values percent-decoded; an item without "="
// has no value.
QList<QueryItem> queryItems(const QString& query)
{
    QList<QueryItem> items;
    for (const QString& part : query.split(QLatin1Char('&'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        QueryItem item;
        item.name = QUrl::fromPercentEncoding(part.left(equals < 0 ? part.size() : equals).toUtf8());
        if (equals >= 0)
            item.value = QUrl::fromPercentEncoding(part.mid(equals + 1).toUtf8());
        items.append(item);
    }
    return items;
}

QByteArray response(bool accepted)
{
    const QByteArray body = accepted
        ? QByteArrayLiteral("You can return to Talvenora Quive.")
        : QByteArrayLiteral("This sign-in does not belong to this Quive app. Start again from Quive.");
    return QByteArrayLiteral("HTTP/1.1 ")
        + (accepted ? QByteArrayLiteral("200 OK") : QByteArrayLiteral("400 Bad Request"))
        + QByteArrayLiteral(
               "\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\nReferrer-Policy: "
               "no-referrer\r\nContent-Security-Policy: default-src 'none'; frame-ancestors "
               "'none'\r\nConnection: close\r\nContent-Length: ")
        + QByteArray::number(body.size()) + QByteArrayLiteral("\r\n\r\n") + body;
}

// The buffer as text when it is complete UTF-8.
std::optional<QString> decodedUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

}

// Lives on the listener's queue; every member function runs there.
class TalvenoraLoginCallback::Core : public std::enable_shared_from_this<Core> {
public:
    Core(QString state, Clock* clock)
        : m_state(std::move(state))
        , m_clock(clock)
    {
    }
    ~Core() { delete m_server; }

    void start(Continuation<QString>::Resumer ready)
    {
        if (m_ended) {
            ready.fail(std::make_exception_ptr(CancellationError()));
            return;
        }
        m_ready = ready;
        const std::weak_ptr<Core> weak = weak_from_this();
        m_server = new QTcpServer();
        m_server->setMaxPendingConnections(maximumConnections);
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [weak] {
            if (auto core = weak.lock())
                core->accept();
        });
        m_flowTimer = m_clock->schedule(flowLimit, [weak] {
            if (auto core = weak.lock())
                core->finish({},
                             std::make_exception_ptr(NetworkError(NetworkError::Kind::timedOut, {},
                                                                  NetworkError::Subject::dictationService)));
        });
        if (!m_server->listen(QHostAddress(loopbackHost), 0)) {
            finish(
                {},
                std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost, m_server->errorString(),
                                                     NetworkError::Subject::dictationService)));
            return;
        }
        const quint16 port = m_server->serverPort();
        if (port == 0) {
            finish(
                {},
                std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost, QStringLiteral("no port"),
                                                     NetworkError::Subject::dictationService)));
            return;
        }
        m_callbackURI = QStringLiteral("http://127.0.0.1:") + QString::number(port) + callbackPath;
        auto waiting = std::exchange(m_ready, std::nullopt);
        waiting->resume(m_callbackURI);
    }

    void receive(Continuation<QString>::Resumer waiting)
    {
        if (!m_ended) {
            m_waiting = waiting;
            return;
        }
        if (m_code)
            waiting.resume(*m_code);
        else
            waiting.fail(m_error);
    }

    // Ends the flow once: the first outcome wins.
    void finish(std::optional<QString> code, std::exception_ptr error)
    {
        if (m_ended)
            return;
        m_ended = true;
        m_code = std::move(code);
        m_error = error;
        m_flowTimer.cancel();
        if (auto waiting = std::exchange(m_waiting, std::nullopt)) {
            if (m_code)
                waiting->resume(*m_code);
            else
                waiting->fail(m_error);
        }
        // A start() that never saw the listener ready fails this way,
        // whatever ended the flow.
        if (auto ready = std::exchange(m_ready, std::nullopt))
            ready->fail(std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotConnectToHost,
                                                             QStringLiteral("login callback ended"),
                                                             NetworkError::Subject::dictationService)));
        if (m_server)
            m_server->close();
        auto connections = std::move(m_connections);
        m_connections.clear();
        for (auto& [id, connection] : connections)
            cancel(connection);
    }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        TimerHandle limit;
    };

    void accept()
    {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            if (m_ended || int(m_connections.size()) >= maximumConnections) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            const quint64 id = m_nextConnection++;
            const std::weak_ptr<Core> weak = weak_from_this();
            Connection connection;
            connection.socket = socket;
            // Qt reads no more than this ahead of us.
            socket->setReadBufferSize(maximumRequestBytes);
            connection.limit = m_clock->schedule(connectionLimit, [weak, id] {
                if (auto core = weak.lock())
                    core->drop(id);
            });
            m_connections.emplace(id, std::move(connection));
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [weak, id] {
                if (auto core = weak.lock())
                    core->read(id);
            });
            // The peer finished sending or failed before its blank line.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [weak, id] {
                if (auto core = weak.lock())
                    core->drop(id);
            });
            QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [weak, id] {
                if (auto core = weak.lock())
                    core->drop(id);
            });
            read(id);
        }
    }

    void read(quint64 id)
    {
        const auto found = m_connections.find(id);
        if (found == m_connections.end())
            return;
        Connection& connection = found->second;
        if (!connection.socket)
            return drop(id);
        const qsizetype room = maximumRequestBytes - connection.buffer.size();
        if (room > 0)
            connection.buffer += connection.socket->read(room);
        if (m_ended)
            return drop(id);
        if (connection.buffer.contains("\r\n\r\n")) {
            if (const auto text = decodedUtf8(connection.buffer))
                return answer(id, *text);
        }
        if (connection.buffer.size() >= maximumRequestBytes)
            return drop(id);
    }

    void answer(quint64 id, const QString& request)
    {
        Connection& connection = m_connections.at(id);
        const std::optional<QString> code = parse(request, m_callbackURI, m_state);
        QTcpSocket* socket = connection.socket;
        // Reading stops; the connection stays in the map, under its limit,
        // until the answer has been sent.
        QObject::disconnect(socket, nullptr, socket, nullptr);
        const std::weak_ptr<Core> weak = weak_from_this();
        auto handled = std::make_shared<bool>(false);
        auto sent = [weak, id, code, handled] {
            if (std::exchange(*handled, true))
                return;
            if (auto core = weak.lock())
                core->sent(id, code);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, sent] {
            if (socket->bytesToWrite() == 0)
                sent();
        });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, sent);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, sent);
        socket->write(response(code.has_value()));
    }

    // The answer went out (or failed to): the connection closes, and an
    // accepted return ends the flow.
    void sent(quint64 id, const std::optional<QString>& code)
    {
        const auto found = m_connections.find(id);
        if (found != m_connections.end()) {
            Connection connection = std::move(found->second);
            m_connections.erase(found);
            connection.limit.cancel();
            if (QTcpSocket* socket = connection.socket) {
                QObject::disconnect(socket, nullptr, socket, nullptr);
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                socket->disconnectFromHost();
                if (socket->state() == QAbstractSocket::UnconnectedState)
                    socket->deleteLater();
            }
        }
        if (code)
            finish(code, {});
    }

    void drop(quint64 id)
    {
        const auto found = m_connections.find(id);
        if (found == m_connections.end())
            return;
        Connection connection = std::move(found->second);
        m_connections.erase(found);
        cancel(connection);
    }

    static void cancel(Connection& connection)
    {
        connection.limit.cancel();
        if (QTcpSocket* socket = connection.socket) {
            QObject::disconnect(socket, nullptr, socket, nullptr);
            socket->abort();
            socket->deleteLater();
        }
    }

    QString m_state;
    Clock* m_clock;
    QTcpServer* m_server = nullptr;
    QString m_callbackURI;
    std::optional<Continuation<QString>::Resumer> m_ready;
    std::optional<Continuation<QString>::Resumer> m_waiting;
    bool m_ended = false;
    std::optional<QString> m_code;
    std::exception_ptr m_error;
    std::map<quint64, Connection> m_connections;
    quint64 m_nextConnection = 0;
    TimerHandle m_flowTimer;
};

TalvenoraLoginCallback::TalvenoraLoginCallback(Clock* clock)
    : m_state(randomValue())
    , m_verifier(randomValue())
    , m_core(std::make_shared<Core>(m_state, clock ? clock : &LiveClock::shared()))
{
}

TalvenoraLoginCallback::~TalvenoraLoginCallback()
{
    // The core and its sockets end on their own thread, before the owner
    // goes: nothing of this listener runs later, not even during exit.
    std::shared_ptr<Core> core = std::move(m_core);
    auto end = [&core] {
        core->finish({}, std::make_exception_ptr(CancellationError()));
        core.reset();
    };
    if (listenerQueue()->isCurrent())
        end();
    else
        listenerQueue()->sync(end);
}

QString TalvenoraLoginCallback::randomValue()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / int(sizeof(quint32)));
    return urlSafeBase64(bytes);
}

QString TalvenoraLoginCallback::challenge() const
{
    return urlSafeBase64(QCryptographicHash::hash(m_verifier.toUtf8(), QCryptographicHash::Sha256));
}

QCoro::Task<QString> TalvenoraLoginCallback::start(CancellationToken token)
{
    Continuation<QString> ready;
    const std::weak_ptr<Core> weak = m_core;
    auto closing = token.onCancel([weak] { closeFlow(weak); });
    listenerQueue()->async([weak, resumer = ready.resumer()] {
        if (auto core = weak.lock())
            core->start(resumer);
    });
    co_return co_await ready;
}

QCoro::Task<QString> TalvenoraLoginCallback::receive(CancellationToken token)
{
    Continuation<QString> outcome;
    const std::weak_ptr<Core> weak = m_core;
    auto closing = token.onCancel([weak] { closeFlow(weak); });
    listenerQueue()->async([weak, resumer = outcome.resumer()] {
        if (auto core = weak.lock())
            core->receive(resumer);
    });
    co_return co_await outcome;
}

void TalvenoraLoginCallback::close()
{
    closeFlow(m_core);
}

void TalvenoraLoginCallback::closeFlow(const std::weak_ptr<Core>& weak)
{
    listenerQueue()->async([weak] {
        if (auto core = weak.lock())
            core->finish({}, std::make_exception_ptr(CancellationError()));
    });
}

bool TalvenoraLoginCallback::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

std::optional<QString> TalvenoraLoginCallback::parse(const QString& request, const QString& redirectURI,
                                                     const QString& state)
{
    const QStringList lines = request.split(QStringLiteral("\r\n"));
    const QStringList requestLine = lines.value(0).split(QLatin1Char(' '));
    if (requestLine.size() != 3)
        return std::nullopt;
    if (requestLine[0] != QLatin1String("GET") || requestLine[2] != QLatin1String("HTTP/1.1"))
        return std::nullopt;
    const QString& target = requestLine[1];
    if (!target.startsWith(callbackPath + QLatin1Char('?')))
        return std::nullopt;

    const QUrl redirect(redirectURI, QUrl::StrictMode);
    if (!redirect.isValid() || redirect.port() < 0)
        return std::nullopt;
    const QString port = QString::number(redirect.port());

    // Every line counts, the body's too: a second Host line anywhere refuses.
    QStringList hosts;
    for (const QString& line : lines)
        if (line.toLower().startsWith(QLatin1String("host:")))
            hosts << line;
    if (hosts.size() != 1 || trimmedOfBlanks(hosts[0].mid(5)) != loopbackHost + QLatin1Char(':') + port)
        return std::nullopt;

    const QString written = QStringLiteral("http://127.0.0.1:") + port + target;
    const QUrl url(written, QUrl::StrictMode);
    if (!url.isValid() || url.hasFragment() || written.contains(QLatin1Char('#')))
        return std::nullopt;
    const QList<QueryItem> items = queryItems(url.query(QUrl::FullyEncoded));
    if (items.size() != 2)
        return std::nullopt;
    const QSet<QString> names{items[0].name, items[1].name};
    if (names != QSet<QString>{QStringLiteral("code"), QStringLiteral("state")})
        return std::nullopt;
    const auto valueOf = [&](const QString& name) {
        for (const QueryItem& item : items)
            if (item.name == name)
                return item.value;
        return std::optional<QString>();
    };
    const std::optional<QString> code = valueOf(QStringLiteral("code"));
    const std::optional<QString> given = valueOf(QStringLiteral("state"));
    if (!code || !given)
        return std::nullopt;
    if (!isAuthorizationCode(*code))
        return std::nullopt;
    if (!constantTimeEquals(given->toUtf8(), state.toUtf8()))
        return std::nullopt;
    return code;
}
