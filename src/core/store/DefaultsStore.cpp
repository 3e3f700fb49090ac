#include "core/store/DefaultsStore.h"

#include <QJsonArray>
#include <QVariant>
#include <cmath>
#include <limits>

bool DefaultsStore::boolReading(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    return false;
}

double DefaultsStore::numberReading(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    if (value.isDouble())
        return value.toDouble();
    return 0.0;
}

std::optional<QString> DefaultsStore::string(const QString& key) const
{
    const std::optional<QJsonValue> value = object(key);
    if (!value || !value->isString())
        return std::nullopt;
    return value->toString();
}

std::optional<QStringList> DefaultsStore::stringArray(const QString& key) const
{
    const std::optional<QJsonValue> value = object(key);
    if (!value || !value->isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue& entry : value->toArray()) {
        if (!entry.isString())
            return std::nullopt;
        texts.append(entry.toString());
    }
    return texts;
}

bool DefaultsStore::boolValue(const QString& key) const
{
    const std::optional<QJsonValue> value = object(key);
    return value && boolReading(*value);
}

double DefaultsStore::doubleValue(const QString& key) const
{
    const std::optional<QJsonValue> value = object(key);
    return value ? numberReading(*value) : 0.0;
}

qint64 DefaultsStore::integer(const QString& key) const
{
    // A whole number read from the file is held to 64 bits; through a
    // double it would lose its digits past 2^53 (a 64-bit id).
    if (const std::optional<QJsonValue> value = object(key); value && value->isDouble()) {
        if (const QVariant held = value->toVariant(); held.typeId() == QMetaType::LongLong)
            return held.toLongLong();
    }
    const double number = doubleValue(key);
    // Out-of-range and not-a-number readings would be undefined as a cast.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
        return 0;
    return static_cast<qint64>(std::trunc(number));
}
