#pragma once
// A web-socket upgrade that the server answered with an HTTP status other
// than 101. It sits beside STTError because the speech-to-text classifiers
// read its status (403, 429 and 503 mean reconnecting is pointless).
#include "core/error/AppError.h"

class WebSocketHandshakeError : public AppError {
public:
    enum class Kind { rejected };

    static WebSocketHandshakeError rejected(int statusCode) { return WebSocketHandshakeError(statusCode); }

    Kind kind() const { return Kind::rejected; }
    int statusCode() const { return m_statusCode; }

private:
    explicit WebSocketHandshakeError(int statusCode)
        : AppError(QStringLiteral("websocket"), QStringLiteral("rejected"),
                   QStringLiteral("WebSocket connection rejected (HTTP %1)").arg(statusCode),
                   QStringLiteral("WebSocket connection rejected (HTTP %1)").arg(statusCode))
        , m_statusCode(statusCode)
    {
    }

    int m_statusCode;
};
