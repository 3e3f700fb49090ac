#pragma once
// Every text of the insights heat map: level names, a square's two tooltip
// lines, short dates, a week's spoken label and the rows of the list that
// stands in for the chart. Dates and numbers are written by ICU in the given
// locale (the interface language's) and the calendar's time zone; English
// texts pass through L10n::show where the view shows them as they are.
#include "usage/UsageCalendar.h"
#include "usage/UsageInsights.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace HeatmapCopy {

struct ListRow {
    QString day;
    QString dictations;
    QString words;
    QString level; // English; the list shows it through L10n::show
    bool operator==(const ListRow&) const = default;
};

// "No activity", "Light activity" ... "Very high activity" (English).
QString levelName(int level);
// Noon of the day a key names, in the calendar's zone; nothing for a key
// that is not a day key.
std::optional<QDateTime> date(const QString& key, const UsageCalendar& calendar);
// "Wednesday, Oct 14", and " · Today" for today.
QString dateLine(const UsageInsights::Cell& cell, const UsageCalendar& calendar, const QLocale& locale);
// "Mar 2"; with its year when that differs from now's; the key itself when
// it names no day.
QString shortDate(const QString& key, const QDateTime& now, const UsageCalendar& calendar, const QLocale& locale);
// "1 dictation", "0 dictations", "1234 dictations" (not translated).
QString dictations(qint64 count);
QString detailLine(const UsageInsights::Cell& cell, const std::optional<QString>& firstCoverageDay,
                   const QDateTime& now, const UsageCalendar& calendar, const QLocale& locale);
QString tooltip(const UsageInsights::Cell& cell, const std::optional<QString>& firstCoverageDay, const QDateTime& now,
                const UsageCalendar& calendar, const QLocale& locale);
// "Week of Oct 11: 1,020 words", counting only the covered days.
QString weekLabel(const QList<UsageInsights::Cell>& week, const QDateTime& now, const UsageCalendar& calendar,
                  const QLocale& locale);
QList<ListRow> listRows(const QList<UsageInsights::Cell>& cells, const UsageCalendar& calendar, const QLocale& locale);

}
