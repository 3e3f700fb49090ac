#include "account/TalvenoraCredentials.h"

#include "account/TalvenoraCredentialsError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 refreshMarginSeconds = 60;

// The claims segment of a JSON web token, in the URL-safe alphabet without
// padding; restored to standard base64 before decoding.
std::optional<QJsonObject> claimsOf(const QString& jwt)
{
    const QStringList pieces = jwt.split(u'.', Qt::KeepEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    QByteArray middle = pieces.at(1).toLatin1();
    middle.replace('-', '+').replace('_', '/');
    while (middle.size() % 4 != 0)
        middle.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(middle, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}
}

bool TalvenoraCredentials::accessTokenIsCurrent(const QDateTime& now) const
{
    const auto claims = claimsOf(jwt);
    if (!claims)
        return false;
    const QJsonValue exp = claims->value("exp"_L1);
    if (!exp.isDouble())
        return false;
    const double expiry = exp.toDouble();
    if (!std::isfinite(expiry))
        return false;
    const double nowSeconds = double(now.toMSecsSinceEpoch()) / 1000.0;
    return expiry > nowSeconds + double(refreshMarginSeconds);
}

QByteArray TalvenoraCredentials::encoded() const
{
    const QJsonObject object{{"jwt"_L1, jwt}, {"refresh"_L1, refresh}, {"email"_L1, email}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

TalvenoraCredentials TalvenoraCredentials::decoded(const QByteArray& data)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw TalvenoraCredentialsError::malformed(u"not a JSON object"_s);
    const QJsonObject object = document.object();
    TalvenoraCredentials credentials;
    const std::pair<QLatin1StringView, QString*> members[]
        = {{"jwt"_L1, &credentials.jwt}, {"refresh"_L1, &credentials.refresh}, {"email"_L1, &credentials.email}};
    for (const auto& [name, field] : members) {
        const QJsonValue value = object.value(name);
        if (!value.isString())
            throw TalvenoraCredentialsError::malformed(u"member "_s + name + u" is missing or not a string"_s);
        *field = value.toString();
    }
    return credentials;
}
