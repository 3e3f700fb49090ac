#pragma once
// The realtime socket of the maker's services: before it connects it fetches
// a token, then opens one WebSocketClient with it as the bearer of the
// upgrade, refusing redirects (the token must not travel to another host).
// It connects at most once and ends at most once, always with an error: a
// close of the peer without one reads as the service's `disconnectedText`.
// close() reports nothing and discards a token still on its way.
//
// onOpen and onText run on the engine's queue given at creation, onClose
// wherever the end was noticed, never while a lock is held and never after
// close(). The owner is destroyed on that queue.
#include "core/async/CancellationToken.h"
#include "net/STTSocket.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <memory>

class Clock;
class QThread;
class SerialQueue;

class BearerTokenSocket : public STTSocket {
public:
    struct Source {
        // Fetches the token; started on `fetchThread` (null: the queue).
        std::function<QCoro::Task<QString>(CancellationToken)> fetch;
        QThread* fetchThread = nullptr;
        // The error of a close that carries none.
        QString disconnectedText;
        // Whether a failure of the open connection shows its token was
        // refused; `forget` is then awaited (on the queue) before the
        // failure is reported, so the next connection asks for a new one.
        std::function<bool(const std::exception_ptr&)> refusesToken;
        std::function<QCoro::Task<void>(QString token)> forget;
    };

    // The upgrade's time-out runs on `clock` (null: the live clock), which is
    // the engine's own, so a test's virtual clock drives it too.
    BearerTokenSocket(SerialQueue& queue, QUrl url, Source source, Clock* clock = nullptr);
    ~BearerTokenSocket() override;

    // A second connect(), or one after close(), does nothing.
    void connect() override;
    // Dropped (not queued) before the socket is open and after it ended.
    void sendText(const QString& text) override;
    void sendData(const QByteArray& data) override;
    void ping() override;
    // A dropped ping never calls `pong`.
    void ping(std::function<void()> pong) override;
    void close() override;

    const QUrl& url() const;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};
