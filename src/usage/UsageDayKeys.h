#pragma once
// Day keys: "yyyy-MM-dd" of the Gregorian calendar day in a time zone,
// years counted astronomically, compared as plain strings (which is
// chronological order for valid keys).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace UsageDayKeys {

// The key of the local calendar day of `instant` in `zone`.
QString dayKey(const QDateTime& instant, const QTimeZone& zone);
// Ten ASCII characters "dddd-dd-dd" naming a day that exists, year above 0.
bool isDayKey(const QString& key);
// The key of the following day; the key unchanged when it names no day.
QString dayAfter(const QString& key);
// The key of a Gregorian date (QDate's calendar); years before 1 count
// astronomically (1 BCE is year 0).
QString keyOf(const QDate& date);
// The date a day key names; an invalid date unless isDayKey(key).
QDate dateOf(const QString& key);

}
