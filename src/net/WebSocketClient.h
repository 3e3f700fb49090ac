#pragma once
// The one web-socket implementation of the product, over QWebSocket. The
// Qt socket lives on the serial queue it is given (the engine's), so every
// callback (onOpen, onText, onData, onClose, onHandshakeRejected and each
// pong) runs on that queue, one at a time. connect, send, ping and close may
// be called from any thread. A connection ends exactly once: the owner's
// close() reports nothing, a peer close or a failure reports onClose.
//
// Redirects are never followed: QWebSocket treats a 3xx answer to the
// upgrade as a refused upgrade, which keeps a credential in the headers from
// travelling to another host.
#include "net/HandshakeStatusReportingSocket.h"
#include "net/STTSocket.h"

#include "core/queue/SerialQueue.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/TimerHandle.h"

#include <QMap>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <mutex>

class Clock;
class QWebSocket;

class WebSocketClient final : public STTSocket, public HandshakeStatusReportingSocket {
public:
    static constexpr qint64 maximumMessageSize = 8 * 1024 * 1024;
    static constexpr std::chrono::milliseconds upgradeTimeout{60000};

    // Header names and values are sent as given; a header value holding a
    // control character (a line break could smuggle in a header of its own)
    // refuses the connection on connect(), reported through onClose. `refuseRedirects` makes a refused upgrade
    // close with WebSocketHandshakeError instead of the transport error.
    // The upgrade time-out runs on `clock` (null: LiveClock::shared()).
    WebSocketClient(SerialQueue& queue, QUrl url, QMap<QString, QString> headers, bool refuseRedirects = false,
                    Clock* clock = nullptr);
    ~WebSocketClient() override;

    // One binary message from the peer (only this class offers it).
    std::function<void(const QByteArray&)> onData;

    void connect() override;
    void sendText(const QString& text) override;
    void sendData(const QByteArray& data) override;
    void ping() override;
    void ping(std::function<void()> pong) override;
    void close() override;

    // Qt 6.4 gives the HTTP status of a refused upgrade only inside the
    // error text ("QWebSocketPrivate::processHandshake: Unhandled http status
    // code: 401 (Unauthorized)."); this reads it from there.
    static std::optional<int> rejectedHandshakeStatus(const QString& qtErrorText);
    // The error a failed connection reports: a refusing client turns a
    // refused upgrade into WebSocketHandshakeError, a direct client reports
    // the transport error unchanged.
    static std::exception_ptr reportedError(std::exception_ptr error, std::optional<int> status, bool refuseRedirects);
    static bool isAcceptableHeaderValue(const QString& value);

private:
    void openOnQueue();
    void didConnect();
    void didDisconnect();
    void didFail(int socketError);
    void didPong(const QByteArray& payload);
    // The failure procedure: the first end wins; reports the status of a
    // refused upgrade, then onClose with the reported error.
    void fail(std::exception_ptr error, std::optional<int> status);
    bool claimClose();
    bool isClosed() const;
    void releaseSocket();
    bool canSendInline() const;
    // Posts to the queue, counting what waits there so inline sends keep order.
    void postOrdered(std::function<void()> work);

    SerialQueue& m_queue;
    Clock& m_clock;
    QUrl m_url;
    QMap<QString, QString> m_headers;
    bool m_refuseRedirects;

    mutable std::mutex m_stateLock;
    bool m_closed = false;
    // Touched on the queue only.
    QWebSocket* m_socket = nullptr;
    bool m_opened = false;
    TimerHandle m_upgradeTimer;
    quint64 m_nextPing = 0;
    std::map<QByteArray, std::function<void()>> m_pendingPongs;
    std::atomic<int> m_postsWaiting{0};
    LifetimeGuard m_lifetime;
};
