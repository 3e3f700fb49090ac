#pragma once
// The three streak figures of the activity card: the active days of the
// chosen period and the current and longest streaks over all counted days.
#include "usage/UsageInsights.h"

#include <QList>
#include <QString>
#include <utility>

struct InsightsStreaks {
    qint64 activeDays = 0;
    qint64 current = 0;
    qint64 longest = 0;

    InsightsStreaks() = default;
    InsightsStreaks(const UsageInsights::Summary& summary, const UsageInsights& insights);

    // (English title, value) in the order active days, current, longest.
    QList<std::pair<QString, qint64>> items() const;

    bool operator==(const InsightsStreaks&) const = default;
};
