#include "net/LLMTransportError.h"

LLMTransportError::LLMTransportError(Kind kind, const QString& code, const QString& userText)
    : AppError(QStringLiteral("llm-transport"), code, code, userText)
    , m_kind(kind)
{
}

LLMTransportError LLMTransportError::timedOut()
{
    return {Kind::timedOut, QStringLiteral("timedOut"), QStringLiteral("The request timed out.")};
}

LLMTransportError LLMTransportError::cancelled()
{
    return {Kind::cancelled, QStringLiteral("cancelled"), QStringLiteral("The request was cancelled.")};
}

LLMTransportError LLMTransportError::cannotFindHost()
{
    return {Kind::cannotFindHost, QStringLiteral("cannotFindHost"),
            QStringLiteral("A server with the specified hostname could not be found.")};
}

LLMTransportError LLMTransportError::cannotConnect()
{
    return {Kind::cannotConnect, QStringLiteral("cannotConnect"), QStringLiteral("Could not connect to the server.")};
}

LLMTransportError LLMTransportError::connectionLost()
{
    return {Kind::connectionLost, QStringLiteral("connectionLost"), QStringLiteral("The network connection was lost.")};
}

LLMTransportError LLMTransportError::notConnected()
{
    return {Kind::notConnected, QStringLiteral("notConnected"),
            QStringLiteral("The Internet connection appears to be offline.")};
}

LLMTransportError LLMTransportError::secureConnectionFailed()
{
    return {Kind::secureConnectionFailed, QStringLiteral("secureConnectionFailed"),
            QStringLiteral("A secure connection to the server could not be made.")};
}

LLMTransportError LLMTransportError::redirectRefused()
{
    return {Kind::redirectRefused, QStringLiteral("redirectRefused"),
            QStringLiteral("The server redirected the request to another address.")};
}

LLMTransportError LLMTransportError::other()
{
    return {Kind::other, QStringLiteral("other"), QStringLiteral("The request failed.")};
}

int LLMTransportError::urlCode() const
{
    switch (m_kind) {
    case Kind::timedOut:
        return -1001;
    case Kind::cancelled:
        return -999;
    case Kind::cannotFindHost:
        return -1003;
    case Kind::cannotConnect:
        return -1004;
    case Kind::connectionLost:
        return -1005;
    case Kind::notConnected:
        return -1009;
    case Kind::secureConnectionFailed:
        return -1200;
    case Kind::redirectRefused:
        return -1007;
    case Kind::other:
        return -1;
    }
    return -1;
}
