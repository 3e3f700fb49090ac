#include "core/store/InMemorySecretStore.h"

std::optional<SecretStore::Result> InMemorySecretStore::injectedFailure()
{
    ++m_calls;
    if (!m_failure)
        return std::nullopt;
    return Result{*m_failure, {}, QStringLiteral("injected failure")};
}

SecretStore::Result InMemorySecretStore::read(const QString& account)
{
    QMutexLocker lock(&m_mutex);
    if (auto failure = injectedFailure())
        return *failure;
    const auto it = m_entries.constFind(account);
    if (it == m_entries.constEnd())
        return {Status::notFound, {}, {}};
    return {Status::ok, *it, {}};
}

SecretStore::Result InMemorySecretStore::write(const QString& account, const QString& secret)
{
    QMutexLocker lock(&m_mutex);
    if (auto failure = injectedFailure())
        return *failure;
    m_entries.insert(account, secret);
    return {};
}

SecretStore::Result InMemorySecretStore::remove(const QString& account)
{
    QMutexLocker lock(&m_mutex);
    if (auto failure = injectedFailure())
        return *failure;
    m_entries.remove(account);
    return {};
}

void InMemorySecretStore::setFailure(std::optional<Status> status)
{
    QMutexLocker lock(&m_mutex);
    m_failure = status;
}

QHash<QString, QString> InMemorySecretStore::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

int InMemorySecretStore::callCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}
