#include "core/error/AppError.h"

AppError::AppError(QString domain, QString code, QString description, QString userText)
    : m_domain(std::move(domain))
    , m_code(std::move(code))
    , m_description(std::move(description))
    , m_userText(std::move(userText))
    , m_what((m_domain + QLatin1Char('.') + m_code + QLatin1String(": ") + m_description).toUtf8())
{
}
