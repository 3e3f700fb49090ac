#pragma once
// Helpers shared by the account tests: access tokens with a chosen expiry and
// a credential store in memory.
#include "account/TalvenoraCredentials.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace AccountTest {

inline QString segment(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An unsigned JSON web token whose claims are `claims`.
inline QString jwtWithClaims(const QJsonObject& claims)
{
    return segment(R"({"alg":"none"})") + u'.' + segment(QJsonDocument(claims).toJson(QJsonDocument::Compact))
        + QStringLiteral(".c2ln");
}

inline QString jwtExpiringAt(qint64 secondsSinceEpoch, const QString& subject = QStringLiteral("u1"))
{
    return jwtWithClaims(
        QJsonObject{{QStringLiteral("exp"), double(secondsSinceEpoch)}, {QStringLiteral("sub"), subject}});
}

}
