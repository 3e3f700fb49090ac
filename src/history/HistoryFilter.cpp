#include "history/HistoryFilter.h"

#include "core/text/TextUtils.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace HistoryFilter {

namespace {

const TextUtils::FoldOptions searchFold{.caseInsensitive = true, .diacriticInsensitive = true};

bool contains(const QString& field, const QString& foldedQuery)
{
    return TextUtils::folded(field, searchFold).contains(foldedQuery);
}

}

bool isTranslation(const HistoryItem& item)
{
    return item.mode.startsWith(u"translate"_s);
}

bool matches(const HistoryItem& item, const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return true;
    const QString needle = TextUtils::folded(trimmed, searchFold);
    return contains(item.text, needle) || contains(item.raw, needle) || (item.app && contains(*item.app, needle));
}

bool showsOriginal(const HistoryItem& item)
{
    const QString raw = item.raw.trimmed();
    if (raw.isEmpty())
        return false;
    return !TextUtils::equalNormalized(raw, item.text.trimmed());
}

QDateTime startOfDay(const QDateTime& moment, const QTimeZone& zone)
{
    return moment.toTimeZone(zone).date().startOfDay(zone);
}

QList<HistoryDayGroup> dayGroups(const QList<HistoryItem>& items, const QTimeZone& zone)
{
    QList<HistoryDayGroup> groups;
    QHash<qint64, qsizetype> groupOfDay;
    for (auto item = items.crbegin(); item != items.crend(); ++item) {
        const QDateTime day = startOfDay(item->date, zone);
        const qint64 key = day.toMSecsSinceEpoch();
        auto found = groupOfDay.constFind(key);
        if (found == groupOfDay.cend()) {
            found = groupOfDay.insert(key, groups.size());
            groups.append({day, {}});
        }
        groups[*found].items.append(*item);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const HistoryDayGroup& a, const HistoryDayGroup& b) { return a.day > b.day; });
    return groups;
}

}
