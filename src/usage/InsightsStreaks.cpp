#include "usage/InsightsStreaks.h"

#include "usage/InsightsCopy.h"

InsightsStreaks::InsightsStreaks(const UsageInsights::Summary& summary, const UsageInsights& insights)
    : activeDays(summary.activeDays)
    , current(insights.currentStreak())
    , longest(insights.longestStreak())
{
}

QList<std::pair<QString, qint64>> InsightsStreaks::items() const
{
    return {{InsightsCopy::activeDays(), activeDays},
            {InsightsCopy::currentStreak(), current},
            {InsightsCopy::longestStreak(), longest}};
}
