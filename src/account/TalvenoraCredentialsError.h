#pragma once
// Stored account credentials that are not the expected JSON form. Kept apart
// from the store's own failure: the secret service worked, its content did not.
#include "core/error/AppError.h"

class TalvenoraCredentialsError : public AppError {
public:
    enum class Kind {
        malformed,
    };

    static TalvenoraCredentialsError malformed(const QString& detail) { return TalvenoraCredentialsError(detail); }

    Kind kind() const { return Kind::malformed; }

private:
    explicit TalvenoraCredentialsError(const QString& detail)
        : AppError(QStringLiteral("account"), QStringLiteral("malformed"),
                   QStringLiteral("The stored Talvenora sign-in cannot be read: ") + detail,
                   QStringLiteral("Your Talvenora session could not be read. Sign in again."))
    {
    }
};
