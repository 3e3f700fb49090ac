#include "cleanup/pipeline/CleanupResult.h"

#include "cleanup/pipeline/SectionConstants.h"

#include <QStringList>
#include <algorithm>

namespace LongTextProcessing {

QString CleanupResult::tierSummary() const
{
    const auto count = [this](const QString& tier) {
        return int(std::count_if(sections.begin(), sections.end(),
                                 [&tier](const SectionReport& report) { return report.tier == tier; }));
    };
    const QStringList fullTiers{QStringLiteral("rewrite"), QStringLiteral("light"), QStringLiteral("local")};
    const bool full = std::any_of(sections.begin(), sections.end(), [&fullTiers](const SectionReport& report) {
        return fullTiers.contains(report.tier) || report.tier == vynLocalTier;
    });
    const QStringList tiers = full ? fullTiers : QStringList{QStringLiteral("clean"), QStringLiteral("raw")};
    QStringList items;
    for (const auto& tier : tiers)
        items.append(tier + QLatin1Char('=') + QString::number(count(tier)));
    QString summary = items.join(QLatin1Char(' '));
    if (const int routed = count(vynLocalTier); routed > 0)
        summary += QStringLiteral(" ") + vynLocalTier + QLatin1Char('=') + QString::number(routed);
    return summary;
}

}
