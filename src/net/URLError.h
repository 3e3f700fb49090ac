#pragma once
// A transport failure of a connection, in our own small vocabulary. Qt's
// socket and network errors are mapped to it once (fromSocketError), so the
// texts shown for them (ConnectionFailureMessage) are chosen in one place.
#include "core/error/AppError.h"

#include <QAbstractSocket>
#include <QNetworkReply>

class URLError : public AppError {
public:
    enum class Kind {
        notConnectedToInternet,
        timedOut,
        cannotFindHost,
        cannotConnectToHost,
        networkConnectionLost,
        secureConnectionFailed,
        cannotParseResponse,
        badServerResponse,
        other,
    };

    static URLError notConnectedToInternet() { return URLError(Kind::notConnectedToInternet, {}); }
    static URLError timedOut() { return URLError(Kind::timedOut, {}); }
    static URLError cannotFindHost(const QString& detail) { return URLError(Kind::cannotFindHost, detail); }
    static URLError cannotConnectToHost(const QString& detail) { return URLError(Kind::cannotConnectToHost, detail); }
    static URLError networkConnectionLost(const QString& detail)
    {
        return URLError(Kind::networkConnectionLost, detail);
    }
    static URLError secureConnectionFailed(const QString& detail)
    {
        return URLError(Kind::secureConnectionFailed, detail);
    }
    static URLError cannotParseResponse(const QString& detail) { return URLError(Kind::cannotParseResponse, detail); }
    static URLError badServerResponse(const QString& detail) { return URLError(Kind::badServerResponse, detail); }
    static URLError other(const QString& detail) { return URLError(Kind::other, detail); }

    // `offline`: the network reachability says no network is there, which
    // turns a failed host look-up or connect into "not connected".
    static URLError fromSocketError(QAbstractSocket::SocketError error, const QString& detail, bool offline);
    static URLError fromNetworkError(QNetworkReply::NetworkError error, const QString& detail, bool offline);

    Kind kind() const { return m_kind; }

private:
    URLError(Kind kind, const QString& detail);

    Kind m_kind;
};
