#include "net/WebSocketClient.h"

#include "net/LowDelaySockets.h"
#include "net/NetworkError.h"

#include "product/STTError.h"
#include "product/WebSocketHandshakeError.h"

#include "core/text/Regex.h"
#include "core/time/LiveClock.h"

#include <QNetworkInformation>
#include <QNetworkRequest>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

namespace {

const QString subprotocolHeader = QStringLiteral("Sec-WebSocket-Protocol");

bool networkIsOffline()
{
    auto* info = QNetworkInformation::instance();
    return info && info->reachability() == QNetworkInformation::Reachability::Disconnected;
}

}

WebSocketClient::WebSocketClient(SerialQueue& queue, QUrl url, QMap<QString, QString> headers, bool refuseRedirects,
                                 Clock* clock)
    : m_queue(queue)
    , m_clock(clock ? *clock : LiveClock::shared())
    , m_url(std::move(url))
    , m_headers(std::move(headers))
    , m_refuseRedirects(refuseRedirects)
{
}

WebSocketClient::~WebSocketClient()
{
    // The Qt socket's signals call into this object, so it goes on its own
    // queue before this object does.
    if (m_queue.isCurrent())
        releaseSocket();
    else
        m_queue.sync([this] { releaseSocket(); });
}

void WebSocketClient::releaseSocket()
{
    m_upgradeTimer.cancel();
    if (!m_socket)
        return;
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    m_socket->abort();
    delete m_socket;
    m_socket = nullptr;
}

bool WebSocketClient::isAcceptableHeaderValue(const QString& value)
{
    for (QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

void WebSocketClient::connect()
{
    postOrdered([this] { openOnQueue(); });
}

void WebSocketClient::openOnQueue()
{
    if (m_socket || isClosed())
        return;
    QNetworkRequest request(m_url);
    request.setTransferTimeout(60'000);
    QWebSocketHandshakeOptions options;
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it) {
        if (!isAcceptableHeaderValue(it.value())) {
            fail(std::make_exception_ptr(NetworkError(
                     NetworkError::Kind::other, QStringLiteral("header %1 holds a control character").arg(it.key()),
                     NetworkError::Subject::dictationService)),
                 std::nullopt);
            return;
        }
        // Qt negotiates the subprotocol itself; set as a raw header it would
        // be sent twice.
        if (it.key() == subprotocolHeader)
            options.setSubprotocols(it.value().split(QLatin1Char(','), Qt::SkipEmptyParts));
        else
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, m_queue.context());
    m_socket->setMaxAllowedIncomingMessageSize(maximumMessageSize);
    QObject::connect(m_socket, &QWebSocket::connected, m_socket, [this] { didConnect(); });
    QObject::connect(m_socket, &QWebSocket::disconnected, m_socket, [this] { didDisconnect(); });
    // Qt 6.4 names the signal error(); errorOccurred() came later.
    QObject::connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), m_socket,
                     [this](QAbstractSocket::SocketError error) { didFail(int(error)); });
    QObject::connect(m_socket, &QWebSocket::textMessageReceived, m_socket, [this](const QString& text) {
        if (!isClosed() && onText)
            onText(text);
    });
    QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, m_socket, [this](const QByteArray& data) {
        if (!isClosed() && onData)
            onData(data);
    });
    QObject::connect(m_socket, &QWebSocket::pong, m_socket,
                     [this](quint64, const QByteArray& payload) { didPong(payload); });
    m_socket->open(request, options);
    // QWebSocket has no upgrade time-out of its own: a peer that accepts the
    // connection and never answers would hold the client forever.
    m_upgradeTimer = m_clock.schedule(upgradeTimeout, [this, alive = m_lifetime.watch()] {
        if (alive.alive() && !m_opened && !isClosed())
            fail(std::make_exception_ptr(
                     NetworkError(NetworkError::Kind::timedOut, {}, NetworkError::Subject::dictationService)),
                 std::nullopt);
    });
}

void WebSocketClient::didConnect()
{
    if (isClosed())
        return;
    auto wanted = m_headers.constFind(subprotocolHeader);
    if (wanted != m_headers.cend() && m_socket->subprotocol() != wanted.value()) {
        fail(std::make_exception_ptr(NetworkError(NetworkError::Kind::cannotParseResponse,
                                                  QStringLiteral("subprotocol not echoed"),
                                                  NetworkError::Subject::dictationService)),
             std::nullopt);
        return;
    }
    m_opened = true;
    m_upgradeTimer.cancel();
    // Audio frames and pings are small writes that must not wait for the
    // peer's acknowledgement of the previous one.
    LowDelaySockets::apply(m_socket->peerPort(), m_socket->localPort());
    if (onOpen)
        onOpen();
}

void WebSocketClient::didDisconnect()
{
    if (!claimClose())
        return;
    auto code = int(m_socket->closeCode());
    std::exception_ptr error;
    if (code != int(QWebSocketProtocol::CloseCodeNormal)) {
        error = std::make_exception_ptr(
            STTError::connection(QStringLiteral("socket closed (%1) %2").arg(code).arg(m_socket->closeReason())));
    }
    m_pendingPongs.clear();
    if (onClose)
        onClose(error);
}

void WebSocketClient::didFail(int socketError)
{
    if (isClosed())
        return;
    QString text = m_socket->errorString();
    auto status = rejectedHandshakeStatus(text);
    std::exception_ptr error;
    if (status) {
        error = std::make_exception_ptr(NetworkError(NetworkError::Kind::badServerResponse,
                                                     QStringLiteral("HTTP %1").arg(*status),
                                                     NetworkError::Subject::dictationService));
    } else if (m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
        error = std::make_exception_ptr(STTError::connection(QStringLiteral("message larger than 8 MiB")));
    } else {
        error = std::make_exception_ptr(NetworkError::fromSocketError(QAbstractSocket::SocketError(socketError), text,
                                                                      networkIsOffline(),
                                                                      NetworkError::Subject::dictationService));
    }
    fail(error, status);
}

void WebSocketClient::fail(std::exception_ptr error, std::optional<int> status)
{
    if (!claimClose())
        return;
    if (status && onHandshakeRejected)
        onHandshakeRejected(*status);
    m_pendingPongs.clear();
    if (onClose)
        onClose(reportedError(std::move(error), status, m_refuseRedirects));
    if (m_socket)
        m_socket->abort();
}

// Sends and pings are judged when they are made: one made before close()
// still goes out, in order, ahead of the close frame.
void WebSocketClient::sendText(const QString& text)
{
    if (isClosed())
        return;
    if (canSendInline()) {
        m_socket->sendTextMessage(text);
        return;
    }
    postOrdered([this, text] {
        if (m_socket)
            m_socket->sendTextMessage(text);
    });
}

void WebSocketClient::sendData(const QByteArray& data)
{
    if (isClosed())
        return;
    if (canSendInline()) {
        m_socket->sendBinaryMessage(data);
        return;
    }
    postOrdered([this, data] {
        if (m_socket)
            m_socket->sendBinaryMessage(data);
    });
}

bool WebSocketClient::canSendInline() const
{
    // The engines send from the queue the socket lives on: sending at once
    // saves a hop per message, as long as nothing posted earlier is waiting.
    return m_queue.isCurrent() && m_socket && m_postsWaiting.load() == 0;
}

void WebSocketClient::postOrdered(std::function<void()> work)
{
    ++m_postsWaiting;
    m_queue.async([this, alive = m_lifetime.watch(), work = std::move(work)] {
        if (!alive.alive())
            return;
        --m_postsWaiting;
        work();
    });
}

void WebSocketClient::ping()
{
    ping({});
}

void WebSocketClient::ping(std::function<void()> pong)
{
    if (isClosed())
        return;
    postOrdered([this, pong = std::move(pong)]() mutable {
        if (!m_socket)
            return;
        // Each ping carries its own number so its pong finds its callback.
        QByteArray payload = QByteArray::number(m_nextPing++);
        m_pendingPongs.emplace(payload, std::move(pong));
        m_socket->ping(payload);
    });
}

void WebSocketClient::didPong(const QByteArray& payload)
{
    auto it = m_pendingPongs.find(payload);
    if (it == m_pendingPongs.end() || isClosed())
        return;
    auto pong = std::move(it->second);
    m_pendingPongs.erase(it);
    if (pong)
        pong();
}

void WebSocketClient::close()
{
    if (!claimClose())
        return;
    postOrdered([this] {
        m_pendingPongs.clear();
        if (m_socket)
            m_socket->close(QWebSocketProtocol::CloseCodeNormal);
    });
}

bool WebSocketClient::claimClose()
{
    std::lock_guard lock(m_stateLock);
    if (m_closed)
        return false;
    m_closed = true;
    return true;
}

bool WebSocketClient::isClosed() const
{
    std::lock_guard lock(m_stateLock);
    return m_closed;
}

std::optional<int> WebSocketClient::rejectedHandshakeStatus(const QString& qtErrorText)
{
    static const Regex status(QStringLiteral("Unhandled http status code: (\\d{3})"));
    auto match = status.firstMatch(qtErrorText);
    if (!match)
        return std::nullopt;
    int code = match->captured(qtErrorText, 1).toInt();
    return code == 101 ? std::nullopt : std::optional<int>(code);
}

std::exception_ptr WebSocketClient::reportedError(std::exception_ptr error, std::optional<int> status,
                                                  bool refuseRedirects)
{
    if (refuseRedirects && status && *status != 101)
        return std::make_exception_ptr(WebSocketHandshakeError::rejected(*status));
    return error;
}
