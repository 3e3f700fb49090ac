#include "history/HistoryItem.h"

#include "history/StoredJson.h"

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
    return StoredJson::date(value);
}

}

QJsonObject HistoryItem::toJson() const
{
    QJsonObject object{
        {u"id"_s, id},
        {u"date"_s, StoredJson::dateText(date)},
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
    const auto id = StoredJson::string(object, u"id"_s);
    const auto date = readDate(object.value("date"_L1), form);
    const auto raw = StoredJson::string(object, u"raw"_s);
    const auto text = StoredJson::string(object, u"text"_s);
    const auto mode = StoredJson::string(object, u"mode"_s);
    const auto engine = StoredJson::string(object, u"engine"_s);
    const QJsonValue seconds = object.value("seconds"_L1);
    const auto latency = StoredJson::wholeNumber(object.value("latencyMs"_L1));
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
