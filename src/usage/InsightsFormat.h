#pragma once
// The number formats of the insights: counts grouped in the interface
// language, compact counts from 1,000 on ("8.4K", one fraction digit at
// most), durations as hours, minutes and seconds, and figures that count up.
// Numbers are written by ICU in the given locale, not the system's.
#include "usage/InsightsNumber.h"

#include <QList>
#include <QLocale>
#include <QString>

namespace InsightsFormat {

// The locale of the interface language (L10n's resolver).
QLocale interfaceLocale();

// "1,234" in English.
QString count(qint64 n, const QLocale& locale);
// From a magnitude of 1,000 on "1K", "8.4K", "1.2M"; below it as count().
QString compactCount(qint64 n, const QLocale& locale);

// One compact part with the unit "words".
QList<InsightsNumber> words(qint64 n);
// Seconds as "sec" below a minute, "min" below an hour, else "hr" and the
// remaining "min" (left out when 0); the sign is dropped, halves round away
// from zero, hours are never carried into days. Nothing when not finite.
QList<InsightsNumber> time(double seconds);

// The part's value times `progress` (clamped to 0...1, not a number as 0),
// rounded half away from zero, written compact or grouped as the part says.
QString number(const InsightsNumber& part, double progress, const QLocale& locale);
// Each part's number and its unit in the interface language, joined with
// spaces ("8.4K words", "1 hr 30 min"); empty for no parts.
QString text(const QList<InsightsNumber>& parts, const QLocale& locale);
// "day" for 1, else "days".
QString dayUnit(qint64 n);

}
