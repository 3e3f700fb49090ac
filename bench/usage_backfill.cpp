// The one-time import of a full history into the usage tally: 500 saved
// dictations of varied text spread over two months, each counted with its
// words and spoken words (aim: under 20 ms).
#include "DictationTexts.h"

#include "history/HistoryItem.h"
#include "usage/UsageTally.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<HistoryItem> fullHistory()
{
    const QStringList lines = DictationTexts::utterances();
    const QDateTime first(QDate(2026, 8, 1), QTime(8, 0), Qt::UTC);
    QList<HistoryItem> items;
    for (int n = 0; n < 500; ++n) {
        HistoryItem item;
        item.id = QString::number(n);
        item.date = first.addSecs(qint64(n) * 3 * 3600);
        item.text = lines[n % lines.size()];
        item.raw = lines[(n + 1) % lines.size()];
        item.mode = u"clean"_s;
        item.engine = u"gpt-live-transcribe"_s;
        item.seconds = 4.5;
        item.latencyMs = 350;
        items.append(item);
    }
    return items;
}

void BM_BackfillFullHistory(benchmark::State& state)
{
    const QList<HistoryItem> items = fullHistory();
    UsageTally::Options options;
    options.now = [] { return QDateTime(QDate(2026, 10, 15), QTime(12, 0), Qt::UTC); };
    options.timeZone = [] { return QTimeZone("Europe/Berlin"); };
    for (auto _ : state) {
        const auto tally = UsageTally::memory(UsageTallyFile{}, options);
        tally->switchStatistics(true, items, false, true);
        benchmark::DoNotOptimize(tally->file().days.size());
    }
}
BENCHMARK(BM_BackfillFullHistory)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
