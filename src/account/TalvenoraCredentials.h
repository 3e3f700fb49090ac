#pragma once
// The signed-in account: the access token (a JSON web token, the bearer of
// every account call), the refresh token and the account's e-mail. Stored as
// one JSON object of exactly these three strings.
#include <QByteArray>
#include <QDateTime>
#include <QString>

struct TalvenoraCredentials {
    QString jwt;
    QString refresh;
    QString email;

    // Whether the access token may still be used without a refresh: its
    // "exp" lies more than a minute after `now`, so a token is replaced a
    // minute before it runs out. Read locally; the signature is not checked.
    // Anything that does not decode counts as not current (the caller refreshes).
    bool accessTokenIsCurrent(const QDateTime& now) const;

    // The stored form: a compact JSON object {"email", "jwt", "refresh"}.
    QByteArray encoded() const;
    // Requires all three members as strings and ignores any other; throws
    // TalvenoraCredentialsError otherwise.
    static TalvenoraCredentials decoded(const QByteArray& data);

    bool operator==(const TalvenoraCredentials&) const = default;
};
