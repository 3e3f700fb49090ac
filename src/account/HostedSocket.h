#pragma once
// The web socket of the realtime transcription session on the included
// hosted service. It obtains the installation's token first, then opens a
// WebSocketClient with it as bearer authorisation (no redirect followed). A
// token refused at the handshake (HTTP 401) is forgotten before the close is
// reported, so the next connection registers afresh; the reported error
// still carries the 401 for the engine's recovery.
//
// One connection per object: once closed or failed it stays closed. The
// token is fetched on the given queue (the engine's); onOpen and onText
// arrive on it, onClose wherever the failure was noticed, never while the
// lock is held and never after close().
#include "core/async/CancellationSource.h"
#include "net/STTSocket.h"

#include <QUrl>
#include <memory>
#include <mutex>
#include <optional>

class HostedAccess;
class SerialQueue;
class WebSocketClient;

class HostedSocket final : public STTSocket, public std::enable_shared_from_this<HostedSocket> {
public:
    // Must be owned by a std::shared_ptr (the connecting work holds it
    // weakly). `access` null: HostedAccess::shared().
    HostedSocket(SerialQueue& queue, QUrl url, QString base, HostedAccess* access = nullptr);
    ~HostedSocket() override;

    // A second connect(), or one after close(), does nothing.
    void connect() override;
    // Dropped (not queued) before the socket is open and after it ended.
    void sendText(const QString& text) override;
    void sendData(const QByteArray& data) override;
    void ping() override;
    // A dropped ping never calls `pong`.
    void ping(std::function<void()> pong) override;
    // Ends the connection without reporting it; a token request under way
    // is abandoned by this socket but completes for the cache.
    void close() override;

    static QString disconnectedMessage();

private:
    void open(const QString& token);
    void fail(std::exception_ptr error, const std::optional<QString>& rejectedToken);
    std::shared_ptr<WebSocketClient> currentSocket();

    SerialQueue& m_queue;
    QUrl m_url;
    QString m_base;
    HostedAccess* m_access;

    std::mutex m_lock;
    bool m_closed = false;
    std::shared_ptr<WebSocketClient> m_socket;
    std::optional<CancellationSource> m_connecting;
};
