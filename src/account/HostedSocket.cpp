#include "account/HostedSocket.h"

#include "account/HostedAccess.h"
#include "account/HostedServiceError.h"
#include "core/error/CancellationError.h"
#include "core/queue/SerialQueue.h"
#include "net/WebSocketClient.h"
#include "product/WebSocketHandshakeError.h"

namespace {

bool isRejectedWith401(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const WebSocketHandshakeError& handshake) {
        return handshake.statusCode() == 401;
    } catch (...) {
        return false;
    }
}

QCoro::Task<void> fetchAndOpen(std::weak_ptr<HostedSocket> weak, HostedAccess* access, QString base,
                               CancellationToken cancel, std::function<void(HostedSocket&, const QString&)> open,
                               std::function<void(HostedSocket&, std::exception_ptr)> fail)
{
    if (weak.expired())
        co_return;
    std::exception_ptr error;
    QString token;
    try {
        auto obtain = access->token(base, cancel);
        token = co_await obtain;
    } catch (...) {
        error = std::current_exception();
    }
    auto self = weak.lock();
    if (!self)
        co_return;
    if (!error && cancel.isCancelled())
        error = std::make_exception_ptr(CancellationError());
    if (error)
        fail(*self, error);
    else
        open(*self, token);
}

QCoro::Task<void> invalidateThenReport(HostedAccess* access, QString base, QString token, std::function<void()> report)
{
    try {
        auto forget = access->invalidate(base, token);
        co_await forget;
    } catch (...) {
        // Forgetting a token cannot fail in a way worth more than the report.
    }
    report();
}

}

HostedSocket::HostedSocket(SerialQueue& queue, QUrl url, QString base, HostedAccess* access)
    : m_queue(queue)
    , m_url(std::move(url))
    , m_base(std::move(base))
    , m_access(access ? access : &HostedAccess::shared())
{
}

HostedSocket::~HostedSocket()
{
    std::shared_ptr<WebSocketClient> socket;
    {
        std::lock_guard guard(m_lock);
        m_closed = true;
        socket = std::move(m_socket);
        if (m_connecting)
            m_connecting->cancel();
    }
    if (socket)
        socket->close();
}

QString HostedSocket::disconnectedMessage()
{
    return QStringLiteral("The free service disconnected.");
}

void HostedSocket::connect()
{
    std::lock_guard guard(m_lock);
    if (m_closed || m_connecting || m_socket)
        return;
    m_connecting.emplace();
    const CancellationToken cancel = m_connecting->token();
    std::weak_ptr<HostedSocket> weak = weak_from_this();
    HostedAccess* access = m_access;
    const QString base = m_base;
    // On the queue, so the token's answer comes back there.
    m_queue.async([weak, access, base, cancel] {
        fetchAndOpen(
            weak, access, base, cancel, [](HostedSocket& socket, const QString& token) { socket.open(token); },
            [](HostedSocket& socket, std::exception_ptr error) { socket.fail(error, std::nullopt); });
    });
}

void HostedSocket::open(const QString& token)
{
    std::lock_guard guard(m_lock);
    if (m_closed)
        return;
    QMap<QString, QString> headers;
    headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
    auto socket = std::make_shared<WebSocketClient>(m_queue, m_url, headers, /*refuseRedirects*/ true);
    std::weak_ptr<HostedSocket> weak = weak_from_this();
    socket->onOpen = [weak] {
        if (auto self = weak.lock(); self && self->onOpen)
            self->onOpen();
    };
    socket->onText = [weak](const QString& text) {
        if (auto self = weak.lock(); self && self->onText)
            self->onText(text);
    };
    socket->onClose = [weak, token](std::exception_ptr error) {
        if (auto self = weak.lock())
            self->fail(error, token);
    };
    m_socket = socket;
    socket->connect();
}

void HostedSocket::fail(std::exception_ptr error, const std::optional<QString>& rejectedToken)
{
    std::shared_ptr<WebSocketClient> socket;
    {
        std::lock_guard guard(m_lock);
        if (m_closed)
            return;
        m_closed = true;
        socket = std::move(m_socket);
    }
    if (socket) {
        socket->close();
        // Released on the queue: this may run inside the client's own callback.
        m_queue.async([socket] {});
    }
    if (rejectedToken && isRejectedWith401(error)) {
        std::weak_ptr<HostedSocket> weak = weak_from_this();
        auto report = [weak, error] {
            if (auto self = weak.lock(); self && self->onClose)
                self->onClose(error);
        };
        m_queue.async([access = m_access, base = m_base, token = *rejectedToken, report] {
            invalidateThenReport(access, base, token, report);
        });
        return;
    }
    if (!error)
        error = std::make_exception_ptr(HostedServiceError::unavailable(disconnectedMessage()));
    if (onClose)
        onClose(error);
}

void HostedSocket::close()
{
    std::shared_ptr<WebSocketClient> socket;
    {
        std::lock_guard guard(m_lock);
        m_closed = true;
        socket = std::move(m_socket);
        if (m_connecting)
            m_connecting->cancel();
    }
    if (socket) {
        socket->close();
        m_queue.async([socket] {});
    }
}

std::shared_ptr<WebSocketClient> HostedSocket::currentSocket()
{
    std::lock_guard guard(m_lock);
    return m_socket;
}

void HostedSocket::sendText(const QString& text)
{
    if (auto socket = currentSocket())
        socket->sendText(text);
}

void HostedSocket::sendData(const QByteArray& data)
{
    if (auto socket = currentSocket())
        socket->sendData(data);
}

void HostedSocket::ping()
{
    if (auto socket = currentSocket())
        socket->ping();
}

void HostedSocket::ping(std::function<void()> pong)
{
    if (auto socket = currentSocket())
        socket->ping(std::move(pong));
}
