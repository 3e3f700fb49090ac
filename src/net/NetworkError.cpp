#include "net/NetworkError.h"

#include "net/ConnectionFailureMessage.h"

namespace {

struct KindInfo {
    const char* code;
    int urlCode;
    const char* requestText;
};

KindInfo infoOf(NetworkError::Kind kind)
{
    using K = NetworkError::Kind;
    switch (kind) {
    case K::notConnectedToInternet:
        return {"notConnectedToInternet", -1009, "The Internet connection appears to be offline."};
    case K::timedOut:
        return {"timedOut", -1001, "The request timed out."};
    case K::cannotFindHost:
        return {"cannotFindHost", -1003, "A server with the specified hostname could not be found."};
    case K::cannotConnectToHost:
        return {"cannotConnectToHost", -1004, "Could not connect to the server."};
    case K::networkConnectionLost:
        return {"networkConnectionLost", -1005, "The network connection was lost."};
    case K::secureConnectionFailed:
        return {"secureConnectionFailed", -1200, "A secure connection to the server could not be made."};
    case K::redirectRefused:
        return {"redirectRefused", -1007, "The server redirected the request to another address."};
    case K::cannotParseResponse:
        return {"cannotParseResponse", -1017, "The server's reply could not be read."};
    case K::badServerResponse:
        return {"badServerResponse", -1011, "The server gave a bad reply."};
    case K::other:
        break;
    }
    return {"other", -1, "The request failed."};
}

QString userTextOf(NetworkError::Kind kind, const QString& detail, NetworkError::Subject subject)
{
    const QString code = QString::fromLatin1(infoOf(kind).code);
    if (subject == NetworkError::Subject::request)
        return QString::fromUtf8(infoOf(kind).requestText);
    return ConnectionFailureMessage::forKind(kind).value_or(QStringLiteral("Connection failed: ")
                                                            + (detail.isEmpty() ? code : detail));
}

}

NetworkError::NetworkError(Kind kind, const QString& detail, Subject subject)
    : AppError(QStringLiteral("network"), QString::fromLatin1(infoOf(kind).code),
               detail.isEmpty() ? QString::fromLatin1(infoOf(kind).code)
                                : QString::fromLatin1(infoOf(kind).code) + QLatin1String(": ") + detail,
               userTextOf(kind, detail, subject))
    , m_kind(kind)
{
}

int NetworkError::urlCode() const
{
    return infoOf(m_kind).urlCode;
}

NetworkError NetworkError::fromSocketError(QAbstractSocket::SocketError error, const QString& detail, bool offline,
                                           Subject subject)
{
    using E = QAbstractSocket::SocketError;
    switch (error) {
    case E::HostNotFoundError:
        return NetworkError(offline ? Kind::notConnectedToInternet : Kind::cannotFindHost, detail, subject);
    case E::ConnectionRefusedError:
    case E::NetworkError:
        return NetworkError(offline ? Kind::notConnectedToInternet : Kind::cannotConnectToHost, detail, subject);
    case E::RemoteHostClosedError:
        return NetworkError(Kind::networkConnectionLost, detail, subject);
    case E::SocketTimeoutError:
        return NetworkError(Kind::timedOut, {}, subject);
    case E::SslHandshakeFailedError:
    case E::SslInternalError:
    case E::SslInvalidUserDataError:
        return NetworkError(Kind::secureConnectionFailed, detail, subject);
    default:
        return NetworkError(Kind::other, detail, subject);
    }
}

NetworkError NetworkError::fromNetworkError(QNetworkReply::NetworkError error, const QString& detail, bool offline,
                                            Subject subject)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::HostNotFoundError:
        return NetworkError(offline ? Kind::notConnectedToInternet : Kind::cannotFindHost, detail, subject);
    case E::ConnectionRefusedError:
        return NetworkError(offline ? Kind::notConnectedToInternet : Kind::cannotConnectToHost, detail, subject);
    case E::RemoteHostClosedError:
        return NetworkError(Kind::networkConnectionLost, detail, subject);
    // Our own aborts are disconnected before they happen, so a cancellation
    // seen here is Qt's inactivity time-out.
    case E::TimeoutError:
    case E::OperationCanceledError:
        return NetworkError(Kind::timedOut, {}, subject);
    case E::SslHandshakeFailedError:
        return NetworkError(Kind::secureConnectionFailed, detail, subject);
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return NetworkError(Kind::notConnectedToInternet, detail, subject);
    case E::InsecureRedirectError:
    case E::TooManyRedirectsError:
        return NetworkError(Kind::redirectRefused, detail, subject);
    default:
        return NetworkError(Kind::other, detail, subject);
    }
}
