#pragma once
// The real HTTP transport of the model clients: one QNetworkAccessManager
// living on the shared network thread, with no cookies and no cache, which
// follows redirects only within the request's own origin (every model
// request carries a key, which must never be replayed to another host), and
// keeps at most `maxPerHost` requests in flight per host: Qt would open six
// connections per host and has no setting below that, so further requests
// wait here for a free slot and then reuse an open connection.
//
// Dropping the last reference drains the session: exchanges already in
// flight finish on their connections, then the manager goes.
#include "net/HttpTransport.h"

#include <QNetworkRequest>
#include <memory>

class SerialQueue;

class HttpSession final : public HttpTransport {
public:
    static constexpr int defaultMaxPerHost = 4;
    // What Qt may hold of a reply that the reader has not taken yet.
    static constexpr qint64 readBufferBytes = 1024 * 1024;

    // `redirects`: the model clients keep redirects within the origin; a
    // session whose callers must see every 3xx answer themselves passes
    // ManualRedirectPolicy.
    explicit HttpSession(std::shared_ptr<SerialQueue> networkThread, int maxPerHost = defaultMaxPerHost,
                         QNetworkRequest::RedirectPolicy redirects = QNetworkRequest::SameOriginRedirectPolicy);
    ~HttpSession() override;

    QCoro::Task<HttpResponseHead> send(HttpRequest request, BodyReader reader, CancellationToken token) override;

    // Ends every request still waiting or in flight with a cancellation and
    // returns once they have ended. For the owner of the network thread at
    // exit: a request nobody waits for (a warm-up) would otherwise keep its
    // caller's coroutine, this session and the thread alive for ever.
    void cancelAll();
    // The end of a shared session's owner (at exit, or a test's reset): when
    // `transport` is a session, cancels what it has in flight and lets the
    // callers waiting on the application's thread take that cancellation now.
    static void endShared(const std::shared_ptr<HttpTransport>& transport);

    class Core;

private:
    std::shared_ptr<SerialQueue> m_thread;
    std::shared_ptr<Core> m_core;
};
