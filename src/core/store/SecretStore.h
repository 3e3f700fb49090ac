#pragma once
// The system's secret store as the key store sees it: one secret per
// account. Calls may block while the store answers, so the key store makes
// them on its own queue, never on the main thread.
#include <QString>

class SecretStore {
public:
    enum class Status {
        ok,
        notFound, // no secret for the account (a removal of nothing is ok)
        unavailable, // no secret service answers here: use the key file instead
        failed, // the service answered but refused (e.g. access denied)
    };
    struct Result {
        Status status = Status::ok;
        QString value; // the secret, for a successful read
        QString detail; // what went wrong, for the log; never holds a secret
    };

    virtual ~SecretStore() = default;
    virtual Result read(const QString& account) = 0;
    virtual Result write(const QString& account, const QString& secret) = 0;
    virtual Result remove(const QString& account) = 0;
};
