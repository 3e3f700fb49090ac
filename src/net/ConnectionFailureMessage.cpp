#include "net/ConnectionFailureMessage.h"

#include "net/NetworkError.h"

namespace ConnectionFailureMessage {

std::optional<QString> forError(const std::exception_ptr& error)
{
    NetworkError::Kind kind;
    try {
        if (!error)
            return std::nullopt;
        std::rethrow_exception(error);
    } catch (const NetworkError& e) {
        kind = e.kind();
    } catch (...) {
        return std::nullopt;
    }
    return forKind(kind);
}

std::optional<QString> forKind(NetworkError::Kind kind)
{
    switch (kind) {
    case NetworkError::Kind::secureConnectionFailed:
        return QStringLiteral("A secure connection to the dictation service could not be established. "
                              "Check your network and try again.");
    case NetworkError::Kind::notConnectedToInternet:
        return QStringLiteral("You are offline. Your recording can be retried when the connection returns.");
    case NetworkError::Kind::cannotFindHost:
    case NetworkError::Kind::cannotConnectToHost:
        return QStringLiteral("Could not reach the dictation service. Check your connection and try again.");
    case NetworkError::Kind::networkConnectionLost:
        return QStringLiteral("The network connection was interrupted. Try again when it is working.");
    case NetworkError::Kind::timedOut:
        return QStringLiteral(
            "The dictation service took too long to connect. Try again when the connection is working.");
    default:
        return std::nullopt;
    }
}

}
