#pragma once
// Reading the members of our own stored JSON files (the history, the usage
// tally): each reader gives nothing when the member is missing or of
// another type, so a file decodes whole or not at all.
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace StoredJson {

std::optional<QString> string(const QJsonObject& object, const QString& key);
std::optional<double> number(const QJsonObject& object, const QString& key);
// A whole number a JSON number holds exactly (|n| ≤ 2^53).
std::optional<qint64> wholeNumber(const QJsonValue& value);

// Dates in the internet date-time form: "2026-10-15T03:30:00Z", whole
// seconds in UTC when written; read with "Z" or an offset, never a bare
// date or a time without a zone.
QString dateText(const QDateTime& date);
std::optional<QDateTime> date(const QJsonValue& value);

}
