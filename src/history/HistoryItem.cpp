#include "history/HistoryItem.h"

#include <QTimeZone>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// 2001-01-01 00:00:00 UTC, the origin of the older numeric dates.
constexpr qint64 legacyEpochSeconds = 978307200;

std::optional<QDateTime> readDate(const QJsonValue& value, HistoryItem::DateForm form)
{
    if (form == HistoryItem::DateForm::legacy) {
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return std::nullopt;
        const double milliseconds = (double(legacyEpochSeconds) + value.toDouble()) * 1000.0;
        // QDateTime covers far more than any date a dictation can carry;
        // anything beyond ±2^53 ms is not a date this file ever held.
        if (std::fabs(milliseconds) > 9007199254740992.0)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(milliseconds)), Qt::UTC);
    }
    if (!value.isString())
        return std::nullopt;
    // The internet date-time form: a date, "T", a time and a zone ("Z" or an
    // offset). Qt would also take a bare date or a time without a zone.
    const QString written = value.toString();
    const bool zoned = written.endsWith(u'Z')
        || (written.size() > 6 && (written.at(written.size() - 6) == u'+' || written.at(written.size() - 6) == u'-'));
    if (written.size() < 20 || written.at(10) != u'T' || !zoned)
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(written, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

std::optional<QString> readString(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A whole number, as the file's integer fields must be.
std::optional<qint64> readInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return qint64(number);
}

}

QJsonObject HistoryItem::toJson() const
{
    QJsonObject object{
        {u"id"_s, id},
        {u"date"_s, date.toUTC().toString(Qt::ISODate)},
        {u"raw"_s, raw},
        {u"text"_s, text},
        {u"mode"_s, mode},
        {u"engine"_s, engine},
        {u"seconds"_s, std::isfinite(seconds) ? seconds : 0.0},
        {u"latencyMs"_s, latencyMs},
    };
    if (app)
        object.insert(u"app"_s, *app);
    return object;
}

std::optional<HistoryItem> HistoryItem::fromJson(const QJsonObject& object, DateForm form)
{
    HistoryItem item;
    const auto id = readString(object, "id"_L1);
    const auto date = readDate(object.value("date"_L1), form);
    const auto raw = readString(object, "raw"_L1);
    const auto text = readString(object, "text"_L1);
    const auto mode = readString(object, "mode"_L1);
    const auto engine = readString(object, "engine"_L1);
    const QJsonValue seconds = object.value("seconds"_L1);
    const auto latency = readInteger(object.value("latencyMs"_L1));
    const QJsonValue app = object.value("app"_L1);
    if (!id || !date || !raw || !text || !mode || !engine || !seconds.isDouble() || !latency)
        return std::nullopt;
    if (!app.isUndefined() && !app.isNull() && !app.isString())
        return std::nullopt;
    item.id = *id;
    item.date = *date;
    item.raw = *raw;
    item.text = *text;
    item.mode = *mode;
    item.engine = *engine;
    item.seconds = seconds.toDouble();
    item.latencyMs = *latency;
    if (app.isString())
        item.app = app.toString();
    return item;
}
