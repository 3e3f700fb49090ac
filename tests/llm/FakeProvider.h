#pragma once
// A loopback model provider for tests: an HTTP/1.1 server on 127.0.0.1 that
// speaks chat completions, messages, responses and the models endpoint as
// far as the clients use them. It checks every request as strictly as a real
// provider (method, headers, JSON member names and types, no unknown
// members); a request that fails gets the provider's 400 and a recorded
// violation. Replies are scripted per test: status, headers, a body sent
// whole or in pieces (chunked), a stall that keeps the connection open
// without sending more, or an early close.
#include "support/LoopbackHttpRequest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>

class QTcpServer;
class QTcpSocket;

class FakeProvider : public QObject {
public:
    using Request = LoopbackHttpRequest;

    struct Response {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Sent with chunked transfer encoding, one chunk per piece, instead of `body`.
        QList<QByteArray> pieces;
        // After what was sent, send nothing more and keep the connection open.
        bool stall = false;
        // After what was sent, close the connection without finishing the reply.
        bool closeEarly = false;

        static Response json(int status, const QByteArray& body);
        // A reply sent whole, with exactly these headers.
        static Response with(int status, QList<std::pair<QByteArray, QByteArray>> headers, QByteArray body)
        {
            Response response;
            response.status = status;
            response.headers = std::move(headers);
            response.body = std::move(body);
            return response;
        }
        static Response eventStream(QList<QByteArray> pieces);
    };

    using Handler = std::function<Response(const Request&)>;

    FakeProvider();
    ~FakeProvider() override;

    // "http://127.0.0.1:<port>"
    QString baseURL() const;
    // Replies in order; when they run out, every later request gets `fallback`.
    void reply(Response response) { m_replies.push_back(std::move(response)); }
    void setFallback(Handler handler) { m_fallback = std::move(handler); }
    // Off for peers of tools that send members the clients never send (a
    // benchmark's predicted output); the test then checks the bodies itself.
    void setChecksRequests(bool checks) { m_checksRequests = checks; }

    const QList<Request>& requests() const { return m_requests; }
    const QStringList& violations() const { return m_violations; }
    // Requests received whose replies have not been finished (stalled ones).
    int openRequests() const { return m_open; }
    // How long the provider itself took over each request, from holding it
    // whole to handing its reply to the socket: what a latency figure of the
    // client subtracts as the provider's own time.
    const QList<qint64>& answerNanoseconds() const { return m_answerNanoseconds; }

    // The strict check of one request; empty when it is well-formed.
    static QStringList check(const Request& request);

private:
    struct Connection;
    void accept();
    void readFrom(Connection& connection);
    void answer(Connection& connection, const Request& request);

    QTcpServer* m_server;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::deque<Response> m_replies;
    Handler m_fallback;
    QList<Request> m_requests;
    QStringList m_violations;
    QList<qint64> m_answerNanoseconds;
    int m_open = 0;
    bool m_checksRequests = true;
};
