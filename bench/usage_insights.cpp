// What the insights panel computes on every render from five years of daily
// use: the model, the chosen period's sums, both streaks, the heat map's
// weeks and page and the recent days (aim: under 5 ms).
#include "usage/UsageDayKeys.h"
#include "usage/UsageInsights.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

UsageTallyFile fiveYears(const QDate& today)
{
    UsageTallyFile file;
    const QDate first = today.addYears(-5);
    file.coverage
        = {{UsageDayKeys::keyOf(first), UsageDayKeys::keyOf(first.addDays(300)), UsageCoverage::Source::history},
           {UsageDayKeys::keyOf(first.addDays(300)), std::nullopt, UsageCoverage::Source::tally}};
    int n = 0;
    for (QDate d = first; d <= today; d = d.addDays(1), ++n) {
        const qint64 words = 40 + (n * 37) % 900;
        file.days.insert(UsageDayKeys::keyOf(d),
                         UsageDay{1 + n % 9, words, 30.0 + n % 50, 3.5, 1 + n % 7, words / 2, words / 2});
    }
    return file;
}

void BM_InsightsForFiveYears(benchmark::State& state)
{
    const QDate today(2026, 10, 15);
    const UsageTallyFile file = fiveYears(today);
    const QDateTime now(today, QTime(12, 0), QTimeZone("Europe/Berlin"));
    const UsageCalendar calendar{QTimeZone("Europe/Berlin"), 2, 4};
    for (auto _ : state) {
        const UsageInsights insights(file, now, calendar);
        const UsageInsights::Summary all = insights.summary(UsageInsights::Period::allTime);
        const int columns = 22;
        const auto page = insights.weeks(columns, std::max(0, insights.totalWeeks() - columns));
        benchmark::DoNotOptimize(all.words + insights.currentStreak() + insights.longestStreak());
        benchmark::DoNotOptimize(page.size() + insights.recentDays(14).size());
    }
}
BENCHMARK(BM_InsightsForFiveYears)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
