#pragma once
// A failure of the included hosted service or of the maker's account
// service. The kind, not the text, tells a caller whether a new sign-in is
// needed: `unavailable` may be cured by a later retry, `signInRequired` only
// by signing in again. The user text is the message given, unchanged.
#include "core/error/AppError.h"

class HostedServiceError : public AppError {
public:
    enum class Kind {
        unavailable,
        signInRequired,
    };

    static HostedServiceError unavailable(const QString& message);
    static HostedServiceError signInRequired(const QString& message);

    // The texts the account service shows with signInRequired.
    static QString signInMessage();
    static QString sessionExpiredMessage();

    Kind kind() const { return m_kind; }

private:
    HostedServiceError(Kind kind, const QString& code, const QString& message);

    Kind m_kind;
};
