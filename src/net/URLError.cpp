#include "net/URLError.h"

#include "net/ConnectionFailureMessage.h"

namespace {

QString codeOf(URLError::Kind kind)
{
    switch (kind) {
    case URLError::Kind::notConnectedToInternet:
        return QStringLiteral("notConnectedToInternet");
    case URLError::Kind::timedOut:
        return QStringLiteral("timedOut");
    case URLError::Kind::cannotFindHost:
        return QStringLiteral("cannotFindHost");
    case URLError::Kind::cannotConnectToHost:
        return QStringLiteral("cannotConnectToHost");
    case URLError::Kind::networkConnectionLost:
        return QStringLiteral("networkConnectionLost");
    case URLError::Kind::secureConnectionFailed:
        return QStringLiteral("secureConnectionFailed");
    case URLError::Kind::cannotParseResponse:
        return QStringLiteral("cannotParseResponse");
    case URLError::Kind::badServerResponse:
        return QStringLiteral("badServerResponse");
    case URLError::Kind::other:
        return QStringLiteral("other");
    }
    return {};
}

}

URLError::URLError(Kind kind, const QString& detail)
    : AppError(QStringLiteral("url"), codeOf(kind),
               detail.isEmpty() ? codeOf(kind) : codeOf(kind) + QLatin1String(": ") + detail,
               ConnectionFailureMessage::forKind(kind).value_or(QStringLiteral("Connection failed: ")
                                                                + (detail.isEmpty() ? codeOf(kind) : detail)))
    , m_kind(kind)
{
}

URLError URLError::fromSocketError(QAbstractSocket::SocketError error, const QString& detail, bool offline)
{
    using E = QAbstractSocket::SocketError;
    switch (error) {
    case E::HostNotFoundError:
        return offline ? notConnectedToInternet() : cannotFindHost(detail);
    case E::ConnectionRefusedError:
    case E::NetworkError:
        return offline ? notConnectedToInternet() : cannotConnectToHost(detail);
    case E::RemoteHostClosedError:
        return networkConnectionLost(detail);
    case E::SocketTimeoutError:
        return timedOut();
    case E::SslHandshakeFailedError:
    case E::SslInternalError:
    case E::SslInvalidUserDataError:
        return secureConnectionFailed(detail);
    default:
        return other(detail);
    }
}

URLError URLError::fromNetworkError(QNetworkReply::NetworkError error, const QString& detail, bool offline)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::HostNotFoundError:
        return offline ? notConnectedToInternet() : cannotFindHost(detail);
    case E::ConnectionRefusedError:
        return offline ? notConnectedToInternet() : cannotConnectToHost(detail);
    case E::RemoteHostClosedError:
        return networkConnectionLost(detail);
    case E::TimeoutError:
        return timedOut();
    case E::SslHandshakeFailedError:
        return secureConnectionFailed(detail);
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return offline ? notConnectedToInternet() : networkConnectionLost(detail);
    default:
        return other(detail);
    }
}
