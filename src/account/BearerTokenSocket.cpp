#include "account/BearerTokenSocket.h"

#include "core/async/CancellationSource.h"
#include "core/async/ThreadHop.h"
#include "core/queue/SerialQueue.h"
#include "net/WebSocketClient.h"
#include "product/HostedServiceError.h"

#include <mutex>

using namespace Qt::StringLiterals;

struct BearerTokenSocket::Core : std::enable_shared_from_this<Core> {
    Core(SerialQueue& queue, QUrl url, Source source, Clock* clock)
        : queue(queue)
        , url(std::move(url))
        , source(std::move(source))
        , clock(clock)
    {
    }

    SerialQueue& queue;
    const QUrl url;
    const Source source;
    Clock* const clock;

    std::mutex lock; // guards what follows
    BearerTokenSocket* owner = nullptr;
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
    void open(const QString& token)
    {
        std::lock_guard guard(lock);
        if (closed)
            return;
        QMap<QString, QString> headers{{u"Authorization"_s, u"Bearer "_s + token}};
        socket = std::make_shared<WebSocketClient>(queue, url, std::move(headers), /*refuseRedirects*/ true, clock);
        const std::weak_ptr<Core> weak = shared_from_this();
        socket->onOpen = [weak] {
            if (auto core = weak.lock())
                core->deliver([](BearerTokenSocket& owner) {
                    if (owner.onOpen)
                        owner.onOpen();
                });
        };
        socket->onText = [weak](const QString& text) {
            if (auto core = weak.lock())
                core->deliver([&text](BearerTokenSocket& owner) {
                    if (owner.onText)
                        owner.onText(text);
                });
        };
        socket->onClose = [weak, token](std::exception_ptr error) {
            if (auto core = weak.lock())
                core->fail(std::move(error), token);
        };
        socket->connect();
    }

    // The first end wins; it always carries an error. `token`: the one the
    // failed connection carried, none when the fetch failed.
    void fail(std::exception_ptr error, const std::optional<QString>& token = std::nullopt)
    {
        std::shared_ptr<WebSocketClient> client;
        {
            std::lock_guard guard(lock);
            if (closed)
                return;
            closed = true;
            client = std::move(socket);
        }
        if (client) {
            client->close();
            release(std::move(client));
        }
        if (!error)
            error = std::make_exception_ptr(HostedServiceError::unavailable(source.disconnectedText));
        if (token && source.refusesToken && source.forget && source.refusesToken(error)) {
            const std::weak_ptr<Core> weak = shared_from_this();
            queue.async([weak, forget = source.forget, token = *token, error] {
                forgetThenReport(weak, forget, token, error);
            });
            return;
        }
        report(std::move(error));
    }

    static QCoro::Task<void> forgetThenReport(std::weak_ptr<Core> weak,
                                              std::function<QCoro::Task<void>(QString)> forget, QString token,
                                              std::exception_ptr error)
    {
        try {
            auto forgetting = forget(token);
            co_await forgetting;
        } catch (...) {
            // Forgetting a token cannot fail in a way worth more than the report.
        }
        if (auto core = weak.lock())
            core->report(error);
    }

    void report(std::exception_ptr error)
    {
        std::function<void(std::exception_ptr)> onClose;
        {
            std::lock_guard guard(lock);
            if (owner)
                onClose = owner->onClose;
        }
        if (onClose)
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
        BearerTokenSocket* target = nullptr;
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
QCoro::Task<void> fetchToken(std::weak_ptr<BearerTokenSocket::Core> weak, CancellationToken cancel)
{
    QString token;
    std::exception_ptr error;
    try {
        auto core = weak.lock();
        if (!core)
            co_return;
        auto fetching = core->source.fetch(cancel);
        core.reset();
        token = co_await fetching;
    } catch (...) {
        error = std::current_exception();
    }
    auto core = weak.lock();
    if (!core)
        co_return;
    core->queue.async([weak, token, error] {
        if (auto core = weak.lock()) {
            if (error)
                core->fail(error);
            else
                core->open(token);
        }
    });
}
}

BearerTokenSocket::BearerTokenSocket(SerialQueue& queue, QUrl url, Source source, Clock* clock)
    : m_core(std::make_shared<Core>(queue, std::move(url), std::move(source), clock))
{
    m_core->owner = this;
}

BearerTokenSocket::~BearerTokenSocket()
{
    close();
    std::lock_guard guard(m_core->lock);
    m_core->owner = nullptr;
}

const QUrl& BearerTokenSocket::url() const
{
    return m_core->url;
}

void BearerTokenSocket::connect()
{
    {
        std::lock_guard guard(m_core->lock);
        if (m_core->closed || m_core->connecting)
            return;
        m_core->connecting = true;
    }
    const std::weak_ptr<Core> weak = m_core;
    const CancellationToken cancel = m_core->fetch.token();
    auto start = [weak, cancel] { fetchToken(weak, cancel); };
    if (QThread* thread = m_core->source.fetchThread)
        ThreadHop::runOn(thread, std::move(start));
    else
        m_core->queue.async(std::move(start));
}

void BearerTokenSocket::sendText(const QString& text)
{
    if (auto client = m_core->client())
        client->sendText(text);
}

void BearerTokenSocket::sendData(const QByteArray& data)
{
    if (auto client = m_core->client())
        client->sendData(data);
}

void BearerTokenSocket::ping()
{
    if (auto client = m_core->client())
        client->ping();
}

void BearerTokenSocket::ping(std::function<void()> pong)
{
    if (auto client = m_core->client())
        client->ping(std::move(pong));
}

void BearerTokenSocket::close()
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
