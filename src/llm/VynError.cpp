#include "llm/VynError.h"

#include "net/SecretRedaction.h"

#include <cmath>

namespace {

QString codeOf(VynError::Kind kind)
{
    return ::rawValue(kind);
}

QString userTextOf(VynError::Kind kind, int number, const QString& detail, std::optional<double> retryAfter)
{
    using K = VynError::Kind;
    const QString n = QString::number(number);
    switch (kind) {
    case K::unauthorized:
        return QStringLiteral("Orvalis rejected the Vyn key (HTTP ") + n
            + QStringLiteral("). Check that you copied the whole key.");
    case K::invalidRequest:
        return QStringLiteral("Orvalis rejected the request (HTTP 422")
            + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail) + QStringLiteral(")");
    case K::rateLimited: {
        QString text = QStringLiteral("Orvalis rate limit reached (HTTP 429)");
        if (retryAfter)
            text += QStringLiteral(", retry after ") + QString::number(qint64(std::ceil(*retryAfter)))
                + QStringLiteral(" s");
        return text;
    }
    case K::http:
        return QStringLiteral("Orvalis returned HTTP ") + n;
    case K::transport:
        return QStringLiteral("Could not reach Orvalis (network error ") + n + QStringLiteral(")");
    case K::badResponse:
        return QStringLiteral("Unexpected Vyn response: ") + detail;
    case K::notConfigured:
        return QStringLiteral("No Orvalis Vyn key is saved");
    case K::timedOut:
        return QStringLiteral("Vyn did not answer in time");
    case K::tooLarge:
        return QStringLiteral("The text is too long for one Vyn request");
    case K::unsupportedLanguage:
        return QStringLiteral("Vyn is used only for English text");
    }
    return {};
}

}

VynError::VynError(Kind kind, int number, const QString& detail, std::optional<double> retryAfter)
    : AppError(QStringLiteral("vyn"), codeOf(kind), codeOf(kind), userTextOf(kind, number, detail, retryAfter))
    , m_kind(kind)
    , m_number(number)
    , m_detail(detail)
    , m_retryAfter(retryAfter)
{
}

VynError VynError::make(Kind kind, int number, const QString& detail, std::optional<double> retryAfter)
{
    return VynError(kind, number, detail, retryAfter);
}

VynError VynError::unauthorized(int status)
{
    return make(Kind::unauthorized, status);
}
VynError VynError::invalidRequest(const QString& fieldPaths)
{
    return make(Kind::invalidRequest, 422, fieldPaths);
}
VynError VynError::rateLimited(std::optional<double> retryAfter)
{
    return make(Kind::rateLimited, 0, {}, retryAfter);
}
VynError VynError::http(int status)
{
    return make(Kind::http, status);
}
VynError VynError::transport(int urlCode)
{
    return make(Kind::transport, urlCode);
}
VynError VynError::badResponse(const QString& reason)
{
    return make(Kind::badResponse, 0, reason);
}
VynError VynError::notConfigured()
{
    return make(Kind::notConfigured);
}
VynError VynError::timedOut()
{
    return make(Kind::timedOut);
}
VynError VynError::tooLarge()
{
    return make(Kind::tooLarge);
}
VynError VynError::unsupportedLanguage()
{
    return make(Kind::unsupportedLanguage);
}

QString VynError::tag() const
{
    switch (m_kind) {
    case Kind::unauthorized:
        return QStringLiteral("auth-") + QString::number(m_number);
    case Kind::invalidRequest:
        return QStringLiteral("http-422");
    case Kind::rateLimited:
        return QStringLiteral("rate-limited");
    case Kind::http:
        return QStringLiteral("http-") + QString::number(m_number);
    case Kind::transport:
        return QStringLiteral("network-") + QString::number(m_number);
    case Kind::badResponse:
        return QStringLiteral("bad-response");
    case Kind::notConfigured:
        return QStringLiteral("no-key");
    case Kind::timedOut:
        return QStringLiteral("timeout");
    case Kind::tooLarge:
        return QStringLiteral("too-large");
    case Kind::unsupportedLanguage:
        return QStringLiteral("not-english");
    }
    return {};
}

VynError VynError::redacting(const QString& secret) const
{
    if (m_kind != Kind::invalidRequest && m_kind != Kind::badResponse)
        return *this;
    return make(m_kind, m_number, SecretRedaction::redact(m_detail, secret), m_retryAfter);
}
