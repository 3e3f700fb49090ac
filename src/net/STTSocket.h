#pragma once
// The web socket an engine speaks to its provider through. It ends exactly
// once: by the owner's close() (no callback) or by the peer or a failure
// (onClose, with no error for an orderly close).
#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>

class STTSocket {
public:
    virtual ~STTSocket() = default;

    std::function<void()> onOpen;
    std::function<void(const QString&)> onText;
    std::function<void(std::exception_ptr)> onClose;

    virtual void connect() = 0;
    virtual void sendText(const QString& text) = 0;
    virtual void sendData(const QByteArray& data) = 0;
    virtual void ping() = 0;
    // Sockets without pongs of their own keep this default: the ping goes out
    // and `pong` is never called, so an engine judges such a socket by its
    // pings only after a real pong arrived.
    virtual void ping(std::function<void()> pong)
    {
        (void)pong;
        ping();
    }
    virtual void close() = 0;
};
