#include "product/HostedServiceError.h"

HostedServiceError::HostedServiceError(Kind kind, const QString& code, const QString& message)
    : AppError(QStringLiteral("hosted"), code, message, message)
    , m_kind(kind)
{
}

HostedServiceError HostedServiceError::unavailable(const QString& message)
{
    return HostedServiceError(Kind::unavailable, QStringLiteral("unavailable"), message);
}

HostedServiceError HostedServiceError::signInRequired(const QString& message)
{
    return HostedServiceError(Kind::signInRequired, QStringLiteral("signInRequired"), message);
}

QString HostedServiceError::signInMessage()
{
    return QStringLiteral("Sign in to Talvenora in Settings → Account.");
}

QString HostedServiceError::sessionExpiredMessage()
{
    return QStringLiteral("Your Talvenora session expired. Sign in again.");
}
