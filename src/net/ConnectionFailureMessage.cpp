#include "net/ConnectionFailureMessage.h"

#include "net/URLError.h"

namespace ConnectionFailureMessage {

std::optional<QString> forError(const std::exception_ptr& error)
{
    URLError::Kind kind;
    try {
        if (!error)
            return std::nullopt;
        std::rethrow_exception(error);
    } catch (const URLError& e) {
        kind = e.kind();
    } catch (...) {
        return std::nullopt;
    }
    return forKind(kind);
}

std::optional<QString> forKind(URLError::Kind kind)
{
    switch (kind) {
    case URLError::Kind::secureConnectionFailed:
        return QStringLiteral("A secure connection to the dictation service could not be established. "
                              "Check your network and try again.");
    case URLError::Kind::notConnectedToInternet:
        return QStringLiteral("You are offline. Your recording can be retried when the connection returns.");
    case URLError::Kind::cannotFindHost:
    case URLError::Kind::cannotConnectToHost:
        return QStringLiteral("Could not reach the dictation service. Check your connection and try again.");
    case URLError::Kind::networkConnectionLost:
        return QStringLiteral("The network connection was interrupted. Try again when it is working.");
    case URLError::Kind::timedOut:
        return QStringLiteral(
            "The dictation service took too long to connect. Try again when the connection is working.");
    default:
        return std::nullopt;
    }
}

}
