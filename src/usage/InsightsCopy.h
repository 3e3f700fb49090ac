#pragma once
// Every fixed English text of the insights panel, the periods in menu order
// and the period chosen during this run. Views show the texts through
// L10n::show.
#include "usage/UsageInsights.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace InsightsCopy {

QString heading();
QString periodLabel();
inline constexpr UsageInsights::Period defaultPeriod = UsageInsights::Period::allTime;
// The order of the period menu.
const QList<UsageInsights::Period>& periods();
QString periodTitle(UsageInsights::Period period);

// The period the last insights panel showed: All time at launch, never
// saved. Main thread only.
UsageInsights::Period sessionPeriod();
void setSessionPeriod(UsageInsights::Period period);
void resetForTests();

QString wordsTitle();
QString timeSavedTitle();
QString extraTimeTitle();
QString speedTitle();
QString totalTitle();
QString notAvailable();
QString methodButton();
QString wordsHelp();
QString savedHelp();
QString extraHelp();
QString noTimingHelp();
QString speedHelp();
QString totalHelp();
QString activeDays();
QString currentStreak();
QString longestStreak();
QString showList();
QString hideList();
QString earlierWeeks();
QString laterWeeks();
QString less();
QString more();
QString noData();
QString gridLabel();
const QStringList& listHeaders();
QString tallyOff();
QString tallyRecovered();
QString tallyReadOnly();
QString tallyMemoryOnly();

}
