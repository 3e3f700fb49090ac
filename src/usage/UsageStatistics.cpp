#include "usage/UsageStatistics.h"

#include "core/text/IcuText.h"

#include <QMap>
#include <QSet>
#include <cmath>
#include <memory>
#include <unicode/brkiter.h>

using namespace Qt::StringLiterals;

bool UsageStatistics::isUsageEngine(const QString& engine)
{
    static const QSet<QString> notUsage{u"test"_s, u"selftest"_s,   u"fixture"_s,
                                        u"mock"_s, u"diagnostic"_s, u"benchmark"_s};
    const QString name = engine.trimmed().toLower();
    bool hasLetter = false;
    QString token;
    const auto tokenIsUsage = [&] { return token.isEmpty() || !notUsage.contains(token); };
    for (const char32_t code : name.toUcs4()) {
        const bool letter = QChar::isLetter(code);
        hasLetter = hasLetter || letter;
        if (letter || QChar::isNumber(code)) {
            token.append(QString::fromUcs4(&code, 1));
            continue;
        }
        if (!tokenIsUsage())
            return false;
        token.clear();
    }
    return hasLetter && tokenIsUsage();
}

qint64 UsageStatistics::wordCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // Making a word iterator loads its rules; one per thread is reused.
    thread_local std::unique_ptr<icu::BreakIterator> words = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!words)
        return 0;
    const icu::UnicodeString alias = IcuText::alias(text);
    words->setText(alias);
    qint64 count = 0;
    for (int32_t end = words->next(); end != icu::BreakIterator::DONE; end = words->next()) {
        if (words->getRuleStatus() >= UBRK_WORD_NONE_LIMIT)
            ++count;
    }
    // The iterator must not keep pointing into the text once it is gone.
    static const icu::UnicodeString nothing;
    words->setText(nothing);
    return count;
}

UsageStatistics::UsageStatistics(const QList<HistoryItem>& items, QDateTime now, QTimeZone zone,
                                 double typingWordsPerMinute)
    : m_typingWordsPerMinute(std::isfinite(typingWordsPerMinute) && typingWordsPerMinute > 0
                                 ? typingWordsPerMinute
                                 : defaultTypingWordsPerMinute)
    , m_now(now.isValid() ? std::move(now) : QDateTime::currentDateTimeUtc())
    , m_zone(std::move(zone))
    , m_sourceItemCount(items.size())
{
    // Newest first: of items sharing an id the newest eligible one counts,
    // and the id is claimed only once the other tests passed.
    QSet<QString> counted;
    for (auto item = items.crbegin(); item != items.crend(); ++item) {
        const QString id = item->id.trimmed();
        if (id.isEmpty() || !item->date.isValid() || item->date > m_now || !isUsageEngine(item->engine))
            continue;
        const qint64 words = wordCount(item->text);
        if (words <= 0 || counted.contains(id))
            continue;
        counted.insert(id);
        m_entries.append({item->date, words, wordCount(item->raw), item->seconds, item->latencyMs});
    }
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.date < b.date; });
}

QDateTime UsageStatistics::startOfDay(const QDateTime& moment) const
{
    return moment.toTimeZone(m_zone).date().startOfDay(m_zone);
}

QDateTime UsageStatistics::startDate(Period period) const
{
    const QDate today = m_now.toTimeZone(m_zone).date();
    switch (period) {
    case Period::today:
        return today.startOfDay(m_zone);
    case Period::last7Days:
        return today.addDays(-6).startOfDay(m_zone);
    case Period::last30Days:
        return today.addDays(-29).startOfDay(m_zone);
    case Period::allHistory:
        return m_entries.isEmpty() ? today.startOfDay(m_zone) : m_entries.first().date;
    }
    return today.startOfDay(m_zone);
}

UsageStatistics::Summary UsageStatistics::summarize(const QList<Entry>& entries) const
{
    Summary summary;
    double rawWords = 0;
    for (const Entry& entry : entries) {
        ++summary.dictationCount;
        summary.wordCount += entry.words;
        if (!summary.firstDate || entry.date < *summary.firstDate)
            summary.firstDate = entry.date;
        if (!summary.lastDate || entry.date > *summary.lastDate)
            summary.lastDate = entry.date;
        if (!(std::isfinite(entry.seconds) && entry.seconds > 0 && entry.latencyMs >= 0))
            continue;
        const double typing = summary.estimatedTypingSeconds + double(entry.words) / m_typingWordsPerMinute * 60.0;
        const double recorded = summary.recordedSeconds + entry.seconds;
        const double processing = summary.processingSeconds + double(entry.latencyMs) / 1000.0;
        const double saved = typing - recorded - processing;
        if (!std::isfinite(typing) || !std::isfinite(recorded) || !std::isfinite(processing) || !std::isfinite(saved))
            continue;
        summary.estimatedTypingSeconds = typing;
        summary.recordedSeconds = recorded;
        summary.processingSeconds = processing;
        summary.estimatedSavedSeconds = saved;
        summary.timedWordCount += entry.words;
        ++summary.timedDictationCount;
        rawWords += double(entry.rawWords);
    }
    if (summary.recordedSeconds > 0 && rawWords > 0) {
        const double pace = rawWords / summary.recordedSeconds * 60.0;
        if (std::isfinite(pace))
            summary.speakingWordsPerMinute = pace;
    }
    return summary;
}

UsageStatistics::Summary UsageStatistics::summary(Period period) const
{
    const QDateTime start = startDate(period);
    QList<Entry> inPeriod;
    for (const Entry& entry : m_entries) {
        if (entry.date >= start)
            inPeriod.append(entry);
    }
    return summarize(inPeriod);
}

QList<UsageStatistics::Day> UsageStatistics::daily(Period period) const
{
    QMap<QDateTime, QList<Entry>> byDay;
    for (const Entry& entry : m_entries)
        byDay[startOfDay(entry.date)].append(entry);
    QList<Day> days;
    if (period == Period::allHistory) {
        for (auto day = byDay.cbegin(); day != byDay.cend(); ++day)
            days.append({day.key(), summarize(day.value())});
        return days;
    }
    // Calendar days, so a 23- or 25-hour day is one day.
    const QDate today = m_now.toTimeZone(m_zone).date();
    for (QDate date = startDate(period).toTimeZone(m_zone).date(); date.isValid() && date <= today;
         date = date.addDays(1)) {
        const QDateTime start = date.startOfDay(m_zone);
        days.append({start, summarize(byDay.value(start))});
    }
    return days;
}
