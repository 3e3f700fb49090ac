#include "account/TalvenoraSocket.h"

#include "account/HostedServiceError.h"
#include "account/TalvenoraSession.h"

#include "core/async/CancellationSource.h"
#include "core/async/ThreadHop.h"
#include "core/queue/SerialQueue.h"
#include "net/WebSocketClient.h"

#include <QCoreApplication>
#include <QThread>
#include <mutex>

using namespace Qt::StringLiterals;

struct TalvenoraSocket::Core : std::enable_shared_from_this<Core> {
    Core(SerialQueue& queue, QUrl url, TalvenoraSession* session)
        : queue(queue)
        , url(std::move(url))
        , session(session)
    {
    }

    SerialQueue& queue;
    const QUrl url;
    TalvenoraSession* const session;

    std::mutex lock; // guards what follows
    TalvenoraSocket* owner = nullptr;
    bool closed = false;
    bool connecting = false;
    CancellationSource fetch;
    std::shared_ptr<WebSocketClient> socket;

    std::shared_ptr<WebSocketClient> client()
    {
        std::lock_guard guard(lock);
        return socket;
    }

    // On the queue.
    void open(const QString& credential)
    {
        std::lock_guard guard(lock);
        if (closed)
            return;
        QMap<QString, QString> headers{{u"Authorization"_s, u"Bearer "_s + credential}};
        socket = std::make_shared<WebSocketClient>(queue, url, std::move(headers), true);
        const std::weak_ptr<Core> weak = shared_from_this();
        socket->onOpen = [weak] {
            if (auto core = weak.lock())
                core->deliver([](TalvenoraSocket& owner) {
                    if (owner.onOpen)
                        owner.onOpen();
                });
        };
        socket->onText = [weak](const QString& text) {
            if (auto core = weak.lock())
                core->deliver([&text](TalvenoraSocket& owner) {
                    if (owner.onText)
                        owner.onText(text);
                });
        };
        socket->onClose = [weak](std::exception_ptr error) {
            if (auto core = weak.lock())
                core->fail(std::move(error));
        };
        socket->connect();
    }

    // The first end wins; it always carries an error.
    void fail(std::exception_ptr error)
    {
        std::shared_ptr<WebSocketClient> client;
        std::function<void(std::exception_ptr)> onClose;
        {
            std::lock_guard guard(lock);
            if (closed)
                return;
            closed = true;
            client = std::move(socket);
            if (owner)
                onClose = owner->onClose;
        }
        if (client) {
            client->close();
            release(std::move(client));
        }
        if (!onClose)
            return;
        if (!error)
            error
                = std::make_exception_ptr(HostedServiceError::unavailable(u"Talvenora transcription disconnected."_s));
        onClose(std::move(error));
    }

    // The client may be the one reporting its end right now: its last
    // reference goes on the queue afterwards, never inside its own callback.
    void release(std::shared_ptr<WebSocketClient> client)
    {
        queue.async([client = std::move(client)] {});
    }

    template <typename F>
    void deliver(F&& call)
    {
        TalvenoraSocket* target = nullptr;
        {
            std::lock_guard guard(lock);
            if (closed)
                return;
            target = owner;
        }
        // The owner is destroyed on the queue these callbacks run on.
        if (target)
            call(*target);
    }
};

namespace {
QCoro::Task<void> fetchCredential(std::weak_ptr<TalvenoraSocket::Core> weak, TalvenoraSession* session,
                                  CancellationToken cancel)
{
    QString credential;
    std::exception_ptr error;
    try {
        credential = co_await (session ? *session : TalvenoraSession::shared()).realtimeToken(cancel);
    } catch (...) {
        error = std::current_exception();
    }
    auto core = weak.lock();
    if (!core)
        co_return;
    core->queue.async([weak, credential, error] {
        if (auto core = weak.lock()) {
            if (error)
                core->fail(error);
            else
                core->open(credential);
        }
    });
}
}

TalvenoraSocket::TalvenoraSocket(SerialQueue& queue, QUrl url, TalvenoraSession* session)
    : m_core(std::make_shared<Core>(queue, std::move(url), session))
{
    m_core->owner = this;
}

TalvenoraSocket::~TalvenoraSocket()
{
    close();
    std::lock_guard guard(m_core->lock);
    m_core->owner = nullptr;
}

const QUrl& TalvenoraSocket::url() const
{
    return m_core->url;
}

void TalvenoraSocket::connect()
{
    {
        std::lock_guard guard(m_core->lock);
        if (m_core->closed || m_core->connecting)
            return;
        m_core->connecting = true;
    }
    const std::weak_ptr<Core> weak = m_core;
    auto* session = m_core->session;
    const CancellationToken cancel = m_core->fetch.token();
    // The session lives on the main thread.
    ThreadHop::runOn(QCoreApplication::instance()->thread(),
                     [weak, session, cancel] { fetchCredential(weak, session, cancel); });
}

void TalvenoraSocket::sendText(const QString& text)
{
    if (auto client = m_core->client())
        client->sendText(text);
}

void TalvenoraSocket::sendData(const QByteArray& data)
{
    if (auto client = m_core->client())
        client->sendData(data);
}

void TalvenoraSocket::ping()
{
    if (auto client = m_core->client())
        client->ping();
}

void TalvenoraSocket::ping(std::function<void()> pong)
{
    if (auto client = m_core->client())
        client->ping(std::move(pong));
}

void TalvenoraSocket::close()
{
    std::shared_ptr<WebSocketClient> client;
    {
        std::lock_guard guard(m_core->lock);
        m_core->closed = true;
        client = std::move(m_core->socket);
    }
    m_core->fetch.cancel();
    if (client) {
        client->close();
        m_core->release(std::move(client));
    }
}
