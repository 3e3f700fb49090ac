#include "usage/UsageTallyFile.h"

#include "usage/UsageDayKeys.h"

#include "history/StoredJson.h"

#include "core/io/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString sourceName(UsageCoverage::Source source)
{
    return source == UsageCoverage::Source::history ? u"history"_s : u"tally"_s;
}

QString stateName(UsageBackfill::State state)
{
    return state == UsageBackfill::State::pending ? u"pending"_s : u"done"_s;
}

QJsonObject dayObject(const UsageDay& day)
{
    return {{u"dictations"_s, day.dictations},
            {u"words"_s, day.words},
            {u"recordingSeconds"_s, day.recordingSeconds},
            {u"processingSeconds"_s, day.processingSeconds},
            {u"timedDictations"_s, day.timedDictations},
            {u"timedWords"_s, day.timedWords},
            {u"spokenWords"_s, day.spokenWords}};
}

std::optional<qint64> integer(const QJsonObject& object, const QString& key)
{
    return StoredJson::wholeNumber(object.value(key));
}

std::optional<UsageDay> readDay(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto dictations = integer(object, u"dictations"_s);
    const auto words = integer(object, u"words"_s);
    const auto recording = StoredJson::number(object, u"recordingSeconds"_s);
    const auto processing = StoredJson::number(object, u"processingSeconds"_s);
    const auto timedDictations = integer(object, u"timedDictations"_s);
    const auto timedWords = integer(object, u"timedWords"_s);
    const auto spoken = integer(object, u"spokenWords"_s);
    if (!dictations || !words || !recording || !processing || !timedDictations || !timedWords || !spoken)
        return std::nullopt;
    return UsageDay{*dictations, *words, *recording, *processing, *timedDictations, *timedWords, *spoken};
}

std::optional<UsageCoverage> readSpan(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto from = StoredJson::string(object, u"from"_s);
    const auto source = StoredJson::string(object, u"source"_s);
    const QJsonValue to = object.value(u"to"_s);
    if (!from || !source || !(to.isUndefined() || to.isNull() || to.isString()))
        return std::nullopt;
    UsageCoverage span{*from, to.isString() ? std::optional(to.toString()) : std::nullopt};
    if (*source == u"history"_s)
        span.source = UsageCoverage::Source::history;
    else if (*source == u"tally"_s)
        span.source = UsageCoverage::Source::tally;
    else
        return std::nullopt;
    return span;
}

// A missing or null record is none (outer nothing: unreadable).
std::optional<std::optional<UsageBackfill>> readBackfill(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return std::optional<UsageBackfill>();
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto state = StoredJson::string(object, u"state"_s);
    const auto cutoff = StoredJson::date(object.value(u"cutoff"_s));
    const auto items = integer(object, u"historyItems"_s);
    if (!state || !cutoff || !items)
        return std::nullopt;
    UsageBackfill backfill{UsageBackfill::State::done, *cutoff, *items};
    if (*state == u"pending"_s)
        backfill.state = UsageBackfill::State::pending;
    else if (*state != u"done"_s)
        return std::nullopt;
    return std::optional(backfill);
}

bool dayIsValid(const UsageDay& day)
{
    return day.dictations >= 0 && day.words >= 0 && day.timedDictations >= 0 && day.timedWords >= 0
        && day.spokenWords >= 0 && std::isfinite(day.recordingSeconds) && day.recordingSeconds >= 0
        && std::isfinite(day.processingSeconds) && day.processingSeconds >= 0 && day.dictations >= day.timedDictations
        && day.words >= day.timedWords;
}

}

std::optional<QByteArray> UsageTallyFile::encode() const
{
    QJsonArray spans;
    for (const UsageCoverage& span : coverage) {
        spans.append(QJsonObject{{u"from"_s, span.from},
                                 {u"to"_s, span.to ? QJsonValue(*span.to) : QJsonValue(QJsonValue::Null)},
                                 {u"source"_s, sourceName(span.source)}});
    }
    QJsonObject dayObjects;
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        // JSON has no form for a number that is not finite.
        if (!std::isfinite(day->recordingSeconds) || !std::isfinite(day->processingSeconds))
            return std::nullopt;
        dayObjects.insert(day.key(), dayObject(*day));
    }
    QJsonValue record(QJsonValue::Null);
    if (backfill) {
        record = QJsonObject{{u"state"_s, stateName(backfill->state)},
                             {u"cutoff"_s, StoredJson::dateText(backfill->cutoff)},
                             {u"historyItems"_s, backfill->historyItems}};
    }
    const QJsonObject document{{u"schema"_s, schema},
                               {u"version"_s, version},
                               {u"coverage"_s, spans},
                               {u"backfill"_s, record},
                               {u"days"_s, dayObjects}};
    return JsonWriter::write(document, {.pretty = true, .sortKeys = true, .escapeSlashes = false});
}

std::optional<UsageTallyFile> UsageTallyFile::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject object = json.object();
    const auto schema = StoredJson::string(object, u"schema"_s);
    const auto version = integer(object, u"version"_s);
    const QJsonValue coverage = object.value(u"coverage"_s);
    const QJsonValue days = object.value(u"days"_s);
    const auto backfill = readBackfill(object.value(u"backfill"_s));
    if (!schema || !version || !coverage.isArray() || !days.isObject() || !backfill)
        return std::nullopt;
    UsageTallyFile file;
    file.schema = *schema;
    file.version = *version;
    file.backfill = *backfill;
    for (const QJsonValue& value : coverage.toArray()) {
        auto span = readSpan(value);
        if (!span)
            return std::nullopt;
        file.coverage.append(std::move(*span));
    }
    const QJsonObject dayObjects = days.toObject();
    for (auto entry = dayObjects.constBegin(); entry != dayObjects.constEnd(); ++entry) {
        const auto day = readDay(entry.value());
        if (!day)
            return std::nullopt;
        file.days.insert(entry.key(), *day);
    }
    return file;
}

bool UsageTallyFile::isValid() const
{
    if (schema != currentSchema || version != currentVersion)
        return false;
    for (auto day = days.cbegin(); day != days.cend(); ++day) {
        if (!UsageDayKeys::isDayKey(day.key()) || !dayIsValid(*day))
            return false;
    }
    for (qsizetype i = 0; i < coverage.size(); ++i) {
        const UsageCoverage& span = coverage.at(i);
        if (!UsageDayKeys::isDayKey(span.from))
            return false;
        if (span.to && (!UsageDayKeys::isDayKey(*span.to) || *span.to < span.from))
            return false;
        if (!span.to && i != coverage.size() - 1)
            return false;
        if (i > 0) {
            const UsageCoverage& previous = coverage.at(i - 1);
            if (span.from < previous.from || (previous.to && span.from < *previous.to))
                return false;
        }
    }
    return !backfill || (backfill->cutoff.isValid() && backfill->historyItems >= 0);
}
