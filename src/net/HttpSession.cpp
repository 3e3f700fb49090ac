#include "net/HttpSession.h"

#include "core/async/Continuation.h"
#include "core/error/CancellationError.h"
#include "core/queue/SerialQueue.h"
#include "net/LowDelaySockets.h"
#include "net/HttpExchange.h"
#include "net/NetworkError.h"
#include "net/PeerConnections.h"

#include <QCoreApplication>
#include <QHash>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <utility>

namespace {

struct Exchange {
    explicit Exchange(Continuation<HttpResponseHead>::Resumer resumer)
        : done(std::move(resumer))
    {
    }
    HttpRequest request;
    HttpTransport::BodyReader reader;
    Continuation<HttpResponseHead>::Resumer done;
    QString hostKey;
    QPointer<QNetworkReply> reply;
    HttpResponseHead head;
    bool headKnown = false;
    bool ended = false;
    // The connections to the peer when the head arrived, with what each had
    // received by then: what they receive beyond the body's limit is read by
    // Qt's HTTP thread whether or not anyone takes it.
    struct Watched {
        PeerConnections::Connection connection;
        quint64 receivedAtHead = 0;
    };
    std::vector<Watched> watched;
};

QString hostKeyOf(const QUrl& url)
{
    return url.scheme() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':')
        + QString::number(url.port(url.scheme() == QLatin1String("http") ? 80 : 443));
}

// Errors below 200 are the transport's own; higher codes only restate an
// HTTP status, which the caller reads from the head.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && int(error) < 200;
}

QNetworkRequest networkRequest(const HttpRequest& request, QNetworkRequest::RedirectPolicy redirects)
{
    QNetworkRequest result(request.url);
    for (const auto& [name, value] : request.headers)
        result.setRawHeader(name, value);
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, redirects);
    result.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    result.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    result.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    result.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    const double seconds = request.timeout.count();
    if (seconds > 0 && seconds < 86400)
        result.setTransferTimeout(std::max(1, int(seconds * 1000)));
    return result;
}

}

// Lives on the network thread; every member function runs there.
class HttpSession::Core {
public:
    Core(int maxPerHost, QNetworkRequest::RedirectPolicy redirects)
        : m_maxPerHost(maxPerHost)
        , m_redirects(redirects)
    {
    }
    ~Core()
    {
        const auto running = m_running;
        for (const auto& exchange : running)
            finish(exchange, std::make_exception_ptr(CancellationError()));
        delete m_manager;
    }

    void enqueue(const std::shared_ptr<Exchange>& exchange)
    {
        exchange->hostKey = hostKeyOf(exchange->request.url);
        if (m_active.value(exchange->hostKey) < m_maxPerHost)
            start(exchange);
        else
            m_waiting[exchange->hostKey].push_back(exchange);
    }

    void cancelAll()
    {
        for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
            const auto queued = std::exchange(it.value(), {});
            for (const auto& exchange : queued) {
                exchange->ended = true;
                exchange->done.fail(std::make_exception_ptr(CancellationError()));
            }
        }
        const auto running = m_running;
        for (const auto& exchange : running)
            finish(exchange, std::make_exception_ptr(CancellationError()));
    }

    void cancel(const std::shared_ptr<Exchange>& exchange)
    {
        if (exchange->ended)
            return;
        auto& waiting = m_waiting[exchange->hostKey];
        const auto queued = std::find(waiting.begin(), waiting.end(), exchange);
        if (queued != waiting.end()) {
            waiting.erase(queued);
            exchange->ended = true;
            exchange->done.fail(std::make_exception_ptr(CancellationError()));
            return;
        }
        finish(exchange, std::make_exception_ptr(CancellationError()));
    }

private:
    QNetworkAccessManager& manager()
    {
        if (!m_manager) {
            m_manager = new QNetworkAccessManager();
            m_manager->setAutoDeleteReplies(false);
            m_manager->setCookieJar(nullptr);
        }
        return *m_manager;
    }

    void start(const std::shared_ptr<Exchange>& exchange)
    {
        ++m_active[exchange->hostKey];
        m_running.push_back(exchange);
        const auto request = networkRequest(exchange->request, m_redirects);
        QNetworkReply* reply = exchange->request.method == "HEAD"
            ? manager().head(request)
            : manager().sendCustomRequest(request, exchange->request.method, exchange->request.body);
        exchange->reply = reply;
        // Qt's reply holds at most this much that the reader has not taken.
        reply->setReadBufferSize(readBufferBytes);
        // Small writes go out at once: set when a secure connection is up,
        // before it carries the request, and (plain loopback connections)
        // when the answer begins, for the requests that reuse it.
        const auto port = quint16(exchange->request.url.port(exchange->request.url.scheme() == u"http" ? 80 : 443));
        QObject::connect(reply, &QNetworkReply::encrypted, reply, [port] { LowDelaySockets::apply(port); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [port] { LowDelaySockets::apply(port); });
        std::weak_ptr<Exchange> weak = exchange;
        if (exchange->request.maxBodyBytes > 0) {
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, weak] {
                if (auto exchange = weak.lock())
                    watchConnections(exchange);
            }, Qt::SingleShotConnection);
        }
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, weak] {
            if (auto exchange = weak.lock()) {
                const InsideReplySignal inside(m_insideReplySignal);
                deliver(exchange);
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, weak] {
            if (auto exchange = weak.lock()) {
                const InsideReplySignal inside(m_insideReplySignal);
                complete(exchange);
            }
        });
    }

    // Once the head is in, the connections that can carry the body are
    // known: those to the peer's address and port. Their kernel counts are
    // checked every `watchInterval`; past the limit (and what Qt may hold)
    // the exchange fails and its connection is shut before Qt's HTTP thread
    // fills the memory with a body nobody will read.
    void watchConnections(const std::shared_ptr<Exchange>& exchange)
    {
        const QUrl url = exchange->request.url;
        std::weak_ptr<Exchange> weak = exchange;
        const auto watch = [this, weak, url](const QList<QHostAddress>& peers) {
            auto exchange = weak.lock();
            if (!exchange || exchange->ended || !exchange->reply || peers.isEmpty())
                return;
            PeerConnections::forEach(portOf(url), std::nullopt, peers, [&](const PeerConnections::Connection& c) {
                if (const auto received = PeerConnections::bytesReceived(c))
                    exchange->watched.push_back({.connection = c, .receivedAtHead = *received});
            });
            auto* timer = new QTimer(exchange->reply);
            QObject::connect(timer, &QTimer::timeout, timer, [this, weak] {
                if (auto exchange = weak.lock(); exchange && !exchange->ended && overLimit(*exchange))
                    finish(exchange, HttpExchange::replyTooLarge(exchange->request.maxBodyBytes));
            });
            timer->start(watchInterval);
        };
        if (const QHostAddress literal(url.host()); !literal.isNull()) {
            watch({literal});
            return;
        }
        // Qt resolved the name for the request, so its cache answers.
        QHostInfo::lookupHost(url.host(), exchange->reply, [watch](const QHostInfo& info) { watch(info.addresses()); });
    }

    static quint16 portOf(const QUrl& url) { return quint16(url.port(url.scheme() == u"http" ? 80 : 443)); }

    static quint64 receivedSinceHead(const Exchange::Watched& watched)
    {
        const std::optional<quint64> now = PeerConnections::bytesReceived(watched.connection);
        return now && *now > watched.receivedAtHead ? *now - watched.receivedAtHead : 0;
    }

    static bool overLimit(const Exchange& exchange)
    {
        const quint64 allowed = quint64(exchange.request.maxBodyBytes) + quint64(readBufferBytes) + headSlackBytes;
        return std::any_of(exchange.watched.begin(), exchange.watched.end(),
                           [allowed](const Exchange::Watched& w) { return receivedSinceHead(w) > allowed; });
    }

    // Only the connections still receiving at speed: another request's
    // connection to the same peer that happens to be among them carries
    // little, and is left alone.
    static void shutFlooding(const Exchange& exchange)
    {
        const quint16 port = portOf(exchange.request.url);
        for (const Exchange::Watched& watched : exchange.watched) {
            if (receivedSinceHead(watched) > quint64(readBufferBytes))
                PeerConnections::shutDown(watched.connection, port);
        }
    }

    void readHead(Exchange& exchange)
    {
        if (exchange.headKnown)
            return;
        const auto status = exchange.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        exchange.head.isHTTP = status.isValid();
        exchange.head.status = status.isValid() ? status.toInt() : 0;
        exchange.head.headers = exchange.reply->rawHeaderPairs();
        exchange.headKnown = true;
    }

    // Hands what has arrived to the reader; true when the exchange ended.
    bool deliver(const std::shared_ptr<Exchange>& exchange)
    {
        if (exchange->ended || !exchange->reply)
            return true;
        if (isTransportFailure(exchange->reply->error()))
            return false; // finished() reports it
        readHead(*exchange);
        const QByteArray piece = exchange->reply->readAll();
        if (piece.isEmpty())
            return false;
        try {
            if (exchange->reader(exchange->head, piece)) {
                finish(exchange, {});
                return true;
            }
        } catch (...) {
            finish(exchange, std::current_exception());
            return true;
        }
        return false;
    }

    void complete(const std::shared_ptr<Exchange>& exchange)
    {
        if (exchange->ended || !exchange->reply)
            return;
        const auto error = exchange->reply->error();
        const bool hasStatus = exchange->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (isTransportFailure(error) || !hasStatus) {
            finish(exchange,
                   std::make_exception_ptr(
                       NetworkError::fromNetworkError(error, {}, false, NetworkError::Subject::request)));
            return;
        }
        if (!deliver(exchange))
            finish(exchange, {});
    }

    void finish(const std::shared_ptr<Exchange>& exchange, std::exception_ptr error)
    {
        if (exchange->ended)
            return;
        exchange->ended = true;
        if (error)
            shutFlooding(*exchange);
        if (QNetworkReply* reply = exchange->reply) {
            // Only our own connections (their context is the reply): the
            // manager's own ones carry the abort to its HTTP thread.
            QObject::disconnect(reply, nullptr, reply, nullptr);
            auto drop = [reply] {
                if (reply->isRunning())
                    reply->abort();
                reply->deleteLater();
            };
            // Inside one of the reply's own signals (a reader ended the
            // exchange from readyRead) the abort waits for the event loop;
            // elsewhere (a cancellation: the caller's deadline passed) the
            // connection is dropped at once, before more arrives.
            if (m_insideReplySignal)
                QMetaObject::invokeMethod(reply, drop, Qt::QueuedConnection);
            else
                drop();
        }
        m_running.erase(std::remove(m_running.begin(), m_running.end(), exchange), m_running.end());
        if (error)
            exchange->done.fail(error);
        else
            exchange->done.resume(exchange->head);
        release(exchange->hostKey);
    }

    void release(const QString& hostKey)
    {
        --m_active[hostKey];
        auto& waiting = m_waiting[hostKey];
        if (!waiting.empty() && m_active.value(hostKey) < m_maxPerHost) {
            auto next = waiting.front();
            waiting.pop_front();
            start(next);
        }
    }

    // Marks the time spent inside a signal of a reply.
    struct InsideReplySignal {
        explicit InsideReplySignal(bool& flag)
            : m_flag(flag)
            , m_was(flag)
        {
            m_flag = true;
        }
        ~InsideReplySignal() { m_flag = m_was; }
        bool& m_flag;
        bool m_was;
    };

    static constexpr int watchInterval = 50;
    // Headers and chunk framing counted by the kernel along with the body.
    static constexpr quint64 headSlackBytes = 64 * 1024;

    bool m_insideReplySignal = false;
    int m_maxPerHost;
    QNetworkRequest::RedirectPolicy m_redirects;
    QNetworkAccessManager* m_manager = nullptr;
    QHash<QString, int> m_active;
    QHash<QString, std::deque<std::shared_ptr<Exchange>>> m_waiting;
    std::vector<std::shared_ptr<Exchange>> m_running;
};

HttpSession::HttpSession(std::shared_ptr<SerialQueue> networkThread, int maxPerHost,
                         QNetworkRequest::RedirectPolicy redirects)
    : m_thread(std::move(networkThread))
{
    // The core and its manager must die on the network thread, after the
    // last exchange that holds them.
    auto thread = m_thread;
    m_core = std::shared_ptr<Core>(new Core(maxPerHost, redirects),
                                   [thread](Core* core) { thread->async([core] { delete core; }); });
}

HttpSession::~HttpSession() = default;

void HttpSession::cancelAll()
{
    auto core = m_core;
    if (m_thread->isCurrent())
        core->cancelAll();
    else
        m_thread->sync([core] { core->cancelAll(); });
}

void HttpSession::endShared(const std::shared_ptr<HttpTransport>& transport)
{
    const auto session = std::dynamic_pointer_cast<HttpSession>(transport);
    if (!session)
        return;
    session->cancelAll();
    // A caller's coroutine that never resumed would hold the session, and
    // with it the manager and the thread, past the end of the application.
    QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

QCoro::Task<HttpResponseHead> HttpSession::send(HttpRequest request, BodyReader reader, CancellationToken token)
{
    token.throwIfCancelled();
    Continuation<HttpResponseHead> done;
    auto exchange = std::make_shared<Exchange>(done.resumer());
    exchange->request = std::move(request);
    exchange->reader = std::move(reader);
    auto core = m_core;
    auto thread = m_thread;
    m_thread->async([core, exchange] { core->enqueue(exchange); });
    // Through the same queue as the request, so a cancellation always finds
    // it enqueued and frees its place among the host's requests.
    auto registration
        = token.onCancel([core, exchange, thread] { thread->async([core, exchange] { core->cancel(exchange); }); });
    co_return co_await done;
}
