#include "history/StoredJson.h"

#include <cmath>

namespace StoredJson {

namespace {

// The largest integer a double holds exactly.
constexpr double largestExactInteger = 9007199254740992.0;

}

std::optional<QString> string(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<double> number(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::fabs(number) > largestExactInteger)
        return std::nullopt;
    return qint64(number);
}

QString dateText(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}

std::optional<QDateTime> date(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString written = value.toString();
    const qsizetype offset = written.size() - 6;
    const bool zoned
        = written.endsWith(u'Z') || (offset > 0 && (written.at(offset) == u'+' || written.at(offset) == u'-'));
    if (written.size() < 20 || written.at(10) != u'T' || !zoned)
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(written, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

}
