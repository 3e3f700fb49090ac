#include "llm/VynQuestion.h"

QString VynQuestion::rawValue(Kind kind)
{
    return ::rawValue(kind);
}

std::optional<VynQuestion::Kind> VynQuestion::kindFromRaw(const QString& raw)
{
    return fromRaw<Kind>(raw);
}

VynQuestion VynQuestion::noul(const QJsonValue& instructions, std::optional<QJsonValue> yes,
                              std::optional<QJsonValue> no)
{
    VynQuestion question{Kind::noul, instructions, std::nullopt};
    if (!yes && !no)
        return question;
    QJsonObject criteria;
    if (yes)
        criteria.insert(QStringLiteral("true"), *yes);
    if (no)
        criteria.insert(QStringLiteral("false"), *no);
    question.criteria = criteria;
    return question;
}

VynQuestion VynQuestion::choice(const QJsonValue& instructions, const QJsonObject& options)
{
    return {Kind::choice, instructions, QJsonValue(options)};
}

VynQuestion VynQuestion::score(const QJsonValue& instructions, const QJsonArray& levels)
{
    return {Kind::score, instructions, QJsonValue(levels)};
}

QJsonObject VynQuestion::json() const
{
    QJsonObject object{{QStringLiteral("type"), rawValue(kind)}, {QStringLiteral("instructions"), instructions}};
    if (criteria)
        object.insert(QStringLiteral("criteria"), *criteria);
    return object;
}
