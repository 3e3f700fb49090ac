#include "usage/InsightsCopy.h"

#include "product/SharedProduct.h"

#include "core/shared/SharedInstances.h"

using namespace Qt::StringLiterals;

namespace InsightsCopy {

namespace {

UsageInsights::Period& chosen()
{
    SharedInstances::registerReset(&InsightsCopy::resetForTests);
    static UsageInsights::Period period = defaultPeriod;
    return period;
}

}

QString heading()
{
    return u"Insights"_s;
}
QString periodLabel()
{
    return u"Usage period"_s;
}

const QList<UsageInsights::Period>& periods()
{
    using P = UsageInsights::Period;
    static const QList<P> order{P::allTime, P::last30Days, P::last7Days, P::today};
    return order;
}

QString periodTitle(UsageInsights::Period period)
{
    switch (period) {
    case UsageInsights::Period::allTime:
        return u"All time"_s;
    case UsageInsights::Period::last30Days:
        return u"Last 30 days"_s;
    case UsageInsights::Period::last7Days:
        return u"Last 7 days"_s;
    case UsageInsights::Period::today:
        return u"Today"_s;
    }
    return u"All time"_s;
}

UsageInsights::Period sessionPeriod()
{
    return chosen();
}
void setSessionPeriod(UsageInsights::Period period)
{
    chosen() = period;
}
void resetForTests()
{
    chosen() = defaultPeriod;
}

QString wordsTitle()
{
    return u"Words dictated"_s;
}
QString timeSavedTitle()
{
    return SharedProduct::Copy::timeSaved;
}
QString extraTimeTitle()
{
    return SharedProduct::Copy::extraTime;
}
QString speedTitle()
{
    return u"Average speaking speed"_s;
}
QString totalTitle()
{
    return u"Total dictation time"_s;
}
QString notAvailable()
{
    return u"Not available yet"_s;
}
QString methodButton()
{
    return u"How the estimate works"_s;
}
QString wordsHelp()
{
    return u"Words in the final text of your dictations, including text offered for copying. Language-aware counts are approximate."_s;
}
QString savedHelp()
{
    return u"Estimated time saved compared with typing at 45 words per minute, after recording and processing. Choose \u24D8 for the assumptions."_s;
}
QString extraHelp()
{
    return u"Estimated additional time compared with typing at 45 words per minute, including recording and processing."_s;
}
QString noTimingHelp()
{
    return u"No dictations with usable timing in this period."_s;
}
QString speedHelp()
{
    return u"Original spoken words per minute of recording, including pauses. Rewrites do not inflate this number."_s;
}
QString totalHelp()
{
    return u"Recorded time of dictations with usable timing. It includes pauses during a recording."_s;
}
QString activeDays()
{
    return u"Active days"_s;
}
QString currentStreak()
{
    return u"Current streak"_s;
}
QString longestStreak()
{
    return u"Longest streak"_s;
}
QString showList()
{
    return u"Show as list"_s;
}
QString hideList()
{
    return u"Hide list"_s;
}
QString earlierWeeks()
{
    return u"Earlier weeks"_s;
}
QString laterWeeks()
{
    return u"Later weeks"_s;
}
QString less()
{
    return u"Less"_s;
}
QString more()
{
    return u"More"_s;
}
QString noData()
{
    return u"No data"_s;
}
QString gridLabel()
{
    return u"Activity over the past weeks. Use Show as list for the numbers."_s;
}

const QStringList& listHeaders()
{
    static const QStringList headers{u"Day"_s, u"Dictations"_s, u"Words"_s, u"Level"_s};
    return headers;
}

QString tallyOff()
{
    return u"Usage statistics are off. New dictations aren't counted."_s;
}
QString tallyRecovered()
{
    return u"Usage statistics couldn't be read. A copy was kept and counting started again."_s;
}
QString tallyReadOnly()
{
    return u"Usage statistics couldn't be read, so they were left as they are. New dictations aren't counted."_s;
}
QString tallyMemoryOnly()
{
    return u"Usage statistics couldn't be saved. Counts since the last save may be lost when the app quits."_s;
}

}
