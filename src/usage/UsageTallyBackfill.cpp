// The one-time import of the history's earlier days into the tally, and the
// switch that turns statistics on and off.
#include "usage/UsageTally.h"

#include "usage/UsageDayKeys.h"
#include "usage/UsageStatistics.h"

#include "history/History.h"
#include "history/HistoryItem.h"

#include <QSet>
#include <cmath>

namespace {

// The deltas of the history items up to the cutoff, newest first; of items
// sharing an id the newest eligible one counts, and an ineligible one never
// hides an older eligible one.
QList<UsageTally::Delta> historyDeltas(const QList<HistoryItem>& items, const QDateTime& cutoff, const QTimeZone& zone)
{
    QList<UsageTally::Delta> deltas;
    QSet<QString> taken;
    for (auto item = items.crbegin(); item != items.crend(); ++item) {
        const QString id = item->id.trimmed();
        if (id.isEmpty() || !item->date.isValid() || item->date > cutoff
            || !UsageStatistics::isUsageEngine(item->engine))
            continue;
        UsageTally::Delta delta;
        delta.words = UsageStatistics::wordCount(item->text);
        if (delta.words < 1)
            continue;
        delta.day = UsageDayKeys::dayKey(item->date, zone);
        if (!UsageDayKeys::isDayKey(delta.day))
            continue;
        if (item->latencyMs >= 0 && std::isfinite(item->seconds) && item->seconds >= UsageTally::minimumTimedSeconds) {
            delta.timed = UsageTally::Delta::Timed{item->seconds, double(item->latencyMs) / 1000.0,
                                                   UsageStatistics::wordCount(item->raw)};
        }
        if (taken.contains(id))
            continue;
        taken.insert(id);
        deltas.append(std::move(delta));
    }
    return deltas;
}

}

void UsageTally::switchStatistics(bool enabled, const QList<HistoryItem>& items, bool historyLoadFailed,
                                  bool saveHistory)
{
    if (enabled)
        backfillIfNeeded(items, historyLoadFailed, saveHistory, true);
    setEnabled(enabled);
}

void UsageTally::backfillIfNeeded(const QList<HistoryItem>& items, bool historyLoadFailed, bool saveHistory,
                                  bool enabled)
{
    if (!enabled || m_loadStatus.isReadOnly())
        return;
    const std::optional<UsageBackfill> record = m_file.backfill;
    if (record && record->state == UsageBackfill::State::done)
        return;
    const QDateTime cutoff = record ? record->cutoff : nowInWholeSeconds();
    const QTimeZone zone = m_options.timeZone();
    const QString cutoffDay = UsageDayKeys::dayKey(cutoff, zone);
    UsageTallyFile next = m_file;

    if (historyLoadFailed) {
        if (record)
            return; // the first cutoff is kept
        m_file.backfill = UsageBackfill{UsageBackfill::State::pending, cutoff, 0};
        openTallyRange(cutoffDay);
        emit fileChanged();
        save();
        return;
    }

    QList<Delta> deltas = historyDeltas(items, cutoff, zone);
    if (!deltas.isEmpty()) {
        QString first = deltas.first().day;
        for (const Delta& delta : deltas)
            first = std::min(first, delta.day);
        // A full history has lost the oldest day's earlier items to the cap.
        if (items.size() >= History::maxItems)
            first = UsageDayKeys::dayAfter(first);
        deltas.removeIf([&](const Delta& delta) { return delta.day < first; });
        std::optional<QString> last;
        if (saveHistory) {
            last = cutoffDay;
        } else {
            for (const Delta& delta : deltas)
                last = last ? std::max(*last, delta.day) : delta.day;
        }
        if (last && first <= *last) {
            for (const Delta& delta : deltas) {
                if (delta.day > *last)
                    continue;
                const auto existing = next.days.constFind(delta.day);
                if (const auto added
                    = adding(delta, existing == next.days.cend() ? std::nullopt : std::optional(*existing)))
                    next.days.insert(delta.day, *added);
            }
            next.coverage.prepend({first, *last, UsageCoverage::Source::history});
        }
    }
    next.backfill = UsageBackfill{UsageBackfill::State::done, cutoff, qint64(items.size())};
    m_file = std::move(next);
    if (!record)
        openTallyRange(cutoffDay);
    emit fileChanged();
    save();
}
