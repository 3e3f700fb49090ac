#pragma once
// What a streaming engine shares with every other: the socket to its
// provider, opened with callbacks that hop onto the engine's queue while the
// engine exists; the delivery of its outcomes to the owner on the main queue,
// dropped once the owner cancelled; and the close at the end of its life.
// The engine keeps its protocol and its state; this keeps the plumbing.
#include "net/STTSocket.h"

#include "stt/SessionQueue.h"

#include <QMap>
#include <QString>
#include <QUrl>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class StreamingLink {
public:
    using Headers = QMap<QString, QString>;
    // Makes the socket for the address and headers; it lives on `queue`.
    using SocketFactory = std::function<std::shared_ptr<STTSocket>(const QUrl&, const Headers&, SerialQueue& queue)>;

    // What the socket reports, each run on the engine's queue.
    struct Events {
        std::function<void()> opened;
        std::function<void(const QString&)> text;
        std::function<void(std::exception_ptr)> closed;
        // Only for sockets that report a refused upgrade's HTTP status.
        std::function<void(int)> handshakeRejected;
    };

    // `factory` is a WebSocketClient's when empty.
    StreamingLink(SessionQueue& queue, SocketFactory factory);

    // Makes and connects the socket.
    void open(const QUrl& url, const Headers& headers, Events events);
    const std::shared_ptr<STTSocket>& socket() const { return m_socket; }
    // Closes the socket without a callback; it stays for the engine to ask about.
    void close();
    // Closes and drops the socket: the last thing an engine does on its queue.
    void release();

    // From the owner's thread: nothing reaches the owner after this.
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

    // Calls the owner's `callback` (read when the call lands) on the main queue.
    template <typename... Args>
    void deliver(const std::function<void(Args...)>& callback, std::decay_t<Args>... args)
    {
        m_queue.toMain([this, &callback, args...] {
            if (!m_cancelled && callback)
                callback(args...);
        });
    }

    // A closing error's description for the log, with `secret` taken out.
    static QString closeDescription(const std::exception_ptr& error, const QString& secret);

private:
    SessionQueue& m_queue;
    SocketFactory m_factory;
    std::shared_ptr<STTSocket> m_socket;
    std::atomic<bool> m_cancelled{false};
};
