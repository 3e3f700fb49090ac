#pragma once
// A transport failure: no usable reply came over the connection. Qt's socket
// and network errors are mapped to this one vocabulary once
// (fromSocketError, fromNetworkError), so every caller reads the same kinds.
//
// The user text depends on what the connection was for: a request's failure
// reads as the request failing ("Could not connect to the server."), the
// dictation service's socket speaks of the dictation service
// (ConnectionFailureMessage). A cancellation is never a NetworkError: it is
// CancellationError.
#include "core/error/AppError.h"

#include <QAbstractSocket>
#include <QNetworkReply>

class NetworkError : public AppError {
public:
    enum class Kind {
        notConnectedToInternet, // no usable network
        timedOut, // the call's budget or the transport's deadline passed
        cannotFindHost,
        cannotConnectToHost,
        networkConnectionLost,
        secureConnectionFailed,
        redirectRefused, // a redirect to another origin, refused for a request with a key
        cannotParseResponse,
        badServerResponse,
        other,
    };

    // Which user text the failure gets.
    enum class Subject { request, dictationService };

    explicit NetworkError(Kind kind, const QString& detail = {}, Subject subject = Subject::request);

    // `offline`: the network reachability says no network is there, which
    // turns a failed host look-up or connect into "not connected".
    static NetworkError fromSocketError(QAbstractSocket::SocketError error, const QString& detail, bool offline,
                                        Subject subject);
    static NetworkError fromNetworkError(QNetworkReply::NetworkError error, const QString& detail, bool offline,
                                         Subject subject);

    Kind kind() const { return m_kind; }
    // The URL-loading error code of the kind (-1001 for a time-out, ...), as
    // the failure log lines write it.
    int urlCode() const;

private:
    Kind m_kind;
};
