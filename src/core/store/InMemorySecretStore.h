#pragma once
// A secret store in memory, for tests and for runs that must never reach
// the user's real keyring. It can play a machine without a secret service
// or a service that refuses.
#include "core/store/SecretStore.h"

#include <QHash>
#include <QMutex>
#include <optional>

class InMemorySecretStore : public SecretStore {
public:
    Result read(const QString& account) override;
    Result write(const QString& account, const QString& secret) override;
    Result remove(const QString& account) override;

    // Every later call answers with this status (unavailable, failed)
    // instead of working, until it is set back to std::nullopt.
    void setFailure(std::optional<Status> status);
    QHash<QString, QString> entries() const;
    int callCount() const;

private:
    std::optional<Result> injectedFailure();

    mutable QMutex m_mutex;
    QHash<QString, QString> m_entries;
    std::optional<Status> m_failure;
    int m_calls = 0;
};
