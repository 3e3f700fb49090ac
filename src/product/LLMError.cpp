#include "product/LLMError.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// How much of a provider's body or a detail reaches a user text.
constexpr qsizetype shownCharacters = 200;
}

LLMError::LLMError(Kind kind, const QString& code, int status, const QString& text, const QString& userText)
    : AppError(QStringLiteral("llm"), code, code, userText)
    , m_kind(kind)
    , m_status(status)
    , m_text(text)
{
}

LLMError LLMError::notConfigured(const QString& message)
{
    return LLMError(Kind::notConfigured, QStringLiteral("notConfigured"), 0, message, message);
}

LLMError LLMError::http(int status, const QString& body)
{
    return LLMError(Kind::http, QStringLiteral("http"), status, body, describe(status, body));
}

LLMError LLMError::badResponse(const QString& detail)
{
    return LLMError(Kind::badResponse, QStringLiteral("badResponse"), 0, detail,
                    QStringLiteral("Unexpected response: ") + detail.left(shownCharacters));
}

LLMError LLMError::refused()
{
    return LLMError(Kind::refused, QStringLiteral("refused"), 0, {}, QStringLiteral("The model declined the request"));
}

LLMError LLMError::outputLimit()
{
    return LLMError(Kind::outputLimit, QStringLiteral("outputLimit"), 0, {},
                    QStringLiteral("The model reached its output limit; the complete original transcript was kept"));
}

QString LLMError::describe(int status, const QString& body)
{
    const auto document = QJsonDocument::fromJson(body.toUtf8());
    if (document.isObject()) {
        const auto error = document.object().value(QLatin1String("error"));
        if (error.isObject()) {
            const auto message = error.toObject().value(QLatin1String("message"));
            if (message.isString() && !message.toString().isEmpty())
                return message.toString();
        }
    }
    if (status == 401 || status == 403)
        return QStringLiteral("The API key was rejected (HTTP %1)").arg(status);
    if (status == 429)
        return QStringLiteral("Rate limited or out of credits (HTTP 429)");
    return QStringLiteral("HTTP %1: ").arg(status) + body.left(shownCharacters);
}
