#include "product/STTError.h"

#include "product/HostedServiceError.h"
#include "product/WebSocketHandshakeError.h"

#include <array>

namespace {

QString codeOf(STTError::Kind kind)
{
    return ::rawValue(kind);
}

QString userTextOf(STTError::Kind kind, const QString& text)
{
    switch (kind) {
    case STTError::Kind::connection:
        return QStringLiteral("Connection failed: ") + text;
    case STTError::Kind::timeout:
        return QStringLiteral("Transcription timed out");
    case STTError::Kind::noAudio:
        return QStringLiteral("No audio was captured");
    case STTError::Kind::notConfigured:
    case STTError::Kind::server:
    case STTError::Kind::incomplete:
        return text;
    }
    return text;
}

bool containsAny(const QString& lowered, const auto& fragments)
{
    for (const auto& fragment : fragments) {
        if (lowered.contains(QLatin1String(fragment)))
            return true;
    }
    return false;
}

bool messageRefusesReconnect(const QString& message)
{
    static constexpr std::array limits{"usage limit",
                                       "usage_limit",
                                       "rate limit",
                                       "rate_limit",
                                       "too many requests",
                                       "try again later",
                                       "temporarily unavailable"};
    return STTError::isProviderRefusal(message) || containsAny(message.toLower(), limits);
}

}

STTError::STTError(Kind kind, const QString& detail)
    : AppError(QStringLiteral("stt"), codeOf(kind), detail.isEmpty() ? userTextOf(kind, detail) : detail,
               userTextOf(kind, detail))
    , m_kind(kind)
    , m_detail(detail)
{
}

QString STTError::connectionLostMessage()
{
    return QStringLiteral("The connection dropped and couldn't be restored.");
}

bool STTError::isProviderRefusal(const QString& message)
{
    static constexpr std::array fragments{"api key",
                                          "api_key",
                                          "apikey",
                                          "unauthorized",
                                          "authentication",
                                          "invalid key",
                                          "incorrect key",
                                          "credit",
                                          "billing",
                                          "payment",
                                          "quota",
                                          "insufficient",
                                          "exceeded your",
                                          "permission",
                                          "forbidden",
                                          "not have access",
                                          "no access",
                                          "access to model",
                                          "model_not_found",
                                          "does not exist",
                                          "not allowed",
                                          "not supported",
                                          "organization must be verified",
                                          "account"};
    return containsAny(message.toLower(), fragments);
}

bool STTError::isProviderRefusal(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const STTError& e) {
        return e.kind() == Kind::server && isProviderRefusal(e.detail());
    } catch (...) {
    }
    return false;
}

bool STTError::refusesReconnect(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const WebSocketHandshakeError& e) {
        int status = e.statusCode();
        return status == 403 || status == 429 || status == 503;
    } catch (const HostedServiceError& e) {
        // A sign-in is needed whatever the text says; an unavailable service
        // refuses when its message does.
        return e.kind() == HostedServiceError::Kind::signInRequired || messageRefusesReconnect(e.userText());
    } catch (const STTError& e) {
        return e.kind() == Kind::server && messageRefusesReconnect(e.detail());
    } catch (...) {
    }
    return false;
}

QString STTError::failureKind(const std::exception_ptr& error)
{
    using namespace Qt::StringLiterals;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const STTError& e) {
        switch (e.kind()) {
        case Kind::connection:
            return u"connection error"_s;
        case Kind::server:
            return u"server error"_s;
        case Kind::timeout:
            return u"timeout"_s;
        default:
            return e.domain() + u' ' + e.code();
        }
    } catch (const WebSocketHandshakeError& e) {
        return u"handshake HTTP %1"_s.arg(e.statusCode());
    } catch (const HostedServiceError& e) {
        return e.kind() == HostedServiceError::Kind::signInRequired ? u"sign-in required"_s : u"hosted service"_s;
    } catch (const AppError& e) {
        return e.domain() + u' ' + e.code();
    } catch (...) {
    }
    return u"unknown error"_s;
}

std::exception_ptr STTError::refusalCardError(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const WebSocketHandshakeError& e) {
        switch (e.statusCode()) {
        case 403:
            return std::make_exception_ptr(incomplete(QStringLiteral("The dictation service refused the connection.")));
        case 429:
            return std::make_exception_ptr(
                incomplete(QStringLiteral("The dictation service has reached its usage limit. Try again later.")));
        default:
            return std::make_exception_ptr(
                incomplete(QStringLiteral("The dictation service is temporarily unavailable. Try again later.")));
        }
    } catch (...) {
    }
    return error;
}
