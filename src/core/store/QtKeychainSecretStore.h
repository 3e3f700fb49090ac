#pragma once
// The live secret store: the desktop's secret service through QtKeychain.
// Each call waits for its job in a local event loop, bounded by a short
// time-out, so it must run on a worker queue. A job that fails because no
// service exists, or that does not answer in time, reports `unavailable`.
#include "core/store/SecretStore.h"

#include <chrono>

class QtKeychainSecretStore : public SecretStore {
public:
    explicit QtKeychainSecretStore(QString serviceName,
                                   std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

    Result read(const QString& account) override;
    Result write(const QString& account, const QString& secret) override;
    Result remove(const QString& account) override;

private:
    QString m_serviceName;
    std::chrono::milliseconds m_timeout;
};
