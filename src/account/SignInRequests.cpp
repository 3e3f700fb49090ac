#include "account/SignInRequests.h"

void SignInRequests::request(const QDateTime& now)
{
    m_pending = now;
    emit requested();
}

bool SignInRequests::consume(const QDateTime& now)
{
    if (!m_pending)
        return false;
    const QDateTime taken = *std::exchange(m_pending, std::nullopt);
    const qint64 age = taken.msecsTo(now);
    return age >= 0 && age < std::chrono::milliseconds(lifetime).count();
}
