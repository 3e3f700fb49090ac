#include "usage/UsageInsights.h"

#include "usage/UsageDayKeys.h"
#include "usage/UsageStatistics.h"

#include <cmath>
#include <limits>

namespace {

// Sums of counts stay at the largest value instead of wrapping.
void addSaturating(qint64& sum, qint64 value)
{
    if (__builtin_add_overflow(sum, value, &sum))
        sum = value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

}

UsageInsights::UsageInsights(UsageTallyFile file, QDateTime now, UsageCalendar calendar, double typingWordsPerMinute)
    : m_file(std::move(file))
    , m_now(now.isValid() ? std::move(now) : QDateTime::currentDateTimeUtc())
    , m_calendar(std::move(calendar))
    , m_typingWordsPerMinute(std::isfinite(typingWordsPerMinute) && typingWordsPerMinute > 0
                                 ? typingWordsPerMinute
                                 : UsageStatistics::defaultTypingWordsPerMinute)
    , m_todayKey(UsageDayKeys::dayKey(m_now, m_calendar.zone))
{
    for (const UsageCoverage& span : m_file.coverage) {
        if (!UsageDayKeys::isDayKey(span.from))
            continue;
        if (!m_firstCoverageDay || span.from < *m_firstCoverageDay)
            m_firstCoverageDay = span.from;
        if (span.source == UsageCoverage::Source::tally && (!m_firstTallyDay || span.from < *m_firstTallyDay))
            m_firstTallyDay = span.from;
    }
}

std::optional<QDate> UsageInsights::dateOf(const QString& key)
{
    const QDate date = UsageDayKeys::dateOf(key);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QString UsageInsights::shift(const QString& key, qint64 days) const
{
    const std::optional<QDate> date = dateOf(key);
    if (!date)
        return {};
    const QDate moved = date->addDays(days);
    // Keys have four-digit years from 1.
    return moved.isValid() && moved.year() >= 1 && moved.year() <= 9999 ? UsageDayKeys::keyOf(moved) : QString();
}

bool UsageInsights::isCovered(const QString& key) const
{
    for (const UsageCoverage& span : m_file.coverage) {
        // An open span runs through today.
        if (span.from <= key && key <= span.to.value_or(m_todayKey))
            return true;
    }
    return false;
}

bool UsageInsights::isActive(const QString& key) const
{
    const auto day = m_file.days.constFind(key);
    return day != m_file.days.cend() && day->dictations > 0 && isCovered(key);
}

UsageInsights::Summary UsageInsights::summary(Period period) const
{
    QString first;
    switch (period) {
    case Period::allTime:
        if (!m_firstCoverageDay)
            return {};
        first = *m_firstCoverageDay;
        break;
    case Period::last30Days:
        first = shift(m_todayKey, -29);
        break;
    case Period::last7Days:
        first = shift(m_todayKey, -6);
        break;
    case Period::today:
        first = m_todayKey;
        break;
    }
    Summary summary;
    qint64 timedWords = 0;
    qint64 spokenWords = 0;
    for (auto day = m_file.days.lowerBound(first); day != m_file.days.cend() && day.key() <= m_todayKey; ++day) {
        if (!isCovered(day.key()))
            continue;
        addSaturating(summary.words, day->words);
        addSaturating(summary.dictations, day->dictations);
        addSaturating(summary.timedDictations, day->timedDictations);
        addSaturating(timedWords, day->timedWords);
        addSaturating(spokenWords, day->spokenWords);
        summary.recordingSeconds += day->recordingSeconds;
        summary.processingSeconds += day->processingSeconds;
        if (day->dictations > 0)
            ++summary.activeDays;
    }
    summary.typingSeconds = double(timedWords) / m_typingWordsPerMinute * 60.0;
    const double saved = summary.typingSeconds - summary.recordingSeconds - summary.processingSeconds;
    if (summary.timedDictations > 0 && std::isfinite(saved))
        summary.estimatedSavedSeconds = saved;
    if (summary.recordingSeconds > 0 && spokenWords > 0) {
        const double pace = double(spokenWords) / summary.recordingSeconds * 60.0;
        if (std::isfinite(pace))
            summary.speakingWordsPerMinute = pace;
    }
    return summary;
}

qint64 UsageInsights::currentStreak() const
{
    const std::optional<QDate> today = dateOf(m_todayKey);
    if (!today)
        return 0;
    // Active days all have an entry, so the walk goes back through the
    // table (ordered by key, which is date order) while the days follow on.
    QDate expected = isActive(m_todayKey) ? *today : today->addDays(-1);
    qint64 streak = 0;
    auto day = m_file.days.upperBound(UsageDayKeys::keyOf(expected));
    while (day != m_file.days.cbegin()) {
        --day;
        if (UsageDayKeys::dateOf(day.key()) != expected || day->dictations < 1 || !isCovered(day.key()))
            break;
        ++streak;
        expected = expected.addDays(-1);
    }
    return streak;
}

qint64 UsageInsights::longestStreak() const
{
    qint64 best = 0;
    qint64 run = 0;
    QDate previous;
    for (auto day = m_file.days.cbegin(); day != m_file.days.cend() && day.key() <= m_todayKey; ++day) {
        if (day->dictations < 1 || !isCovered(day.key()))
            continue;
        const QDate date = UsageDayKeys::dateOf(day.key());
        run = previous.isValid() && previous.daysTo(date) == 1 ? run + 1 : 1;
        best = std::max(best, run);
        previous = date;
    }
    return best;
}

int UsageInsights::level(qint64 words)
{
    if (words <= 0)
        return 0;
    if (words < 150)
        return 1;
    if (words < 400)
        return 2;
    if (words < 800)
        return 3;
    return 4;
}

UsageInsights::Cell UsageInsights::cell(const QString& key) const
{
    Cell cell;
    cell.key = key;
    const std::optional<QDate> date = dateOf(key);
    cell.date = date ? date->startOfDay(m_calendar.zone) : m_now;
    cell.isToday = key == m_todayKey;
    if (m_todayKey < key) {
        cell.state = CellState::future();
        return cell;
    }
    if (!isCovered(key)) {
        cell.state = CellState::noData(m_firstCoverageDay && *m_firstCoverageDay < key);
        return cell;
    }
    const UsageDay day = m_file.days.value(key);
    cell.state = CellState::activity(level(day.words));
    cell.dictations = day.dictations;
    cell.words = day.words;
    if (!m_firstTallyDay || key < *m_firstTallyDay) {
        for (const UsageCoverage& span : m_file.coverage) {
            if (span.source == UsageCoverage::Source::history && span.from <= key
                && key <= span.to.value_or(m_todayKey))
                cell.fromHistory = true;
        }
    }
    return cell;
}

int UsageInsights::totalWeeks() const
{
    const std::optional<QDate> first = m_firstCoverageDay ? dateOf(*m_firstCoverageDay) : std::nullopt;
    const std::optional<QDate> today = dateOf(m_todayKey);
    if (!first || !today)
        return 53;
    const qint64 weeks = m_calendar.startOfWeek(*first).daysTo(m_calendar.startOfWeek(*today)) / 7;
    return int(std::clamp<qint64>(weeks, 52, 259)) + 1;
}

QList<QList<UsageInsights::Cell>> UsageInsights::weeks(int count, int offset) const
{
    const std::optional<QDate> today = dateOf(m_todayKey);
    if (count < 1 || !today)
        return {};
    const QDate base = m_calendar.startOfWeek(*today).addDays(-7 * qint64(std::max(offset, 0)));
    QList<QList<Cell>> columns;
    columns.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDate start = base.addDays(-7 * qint64(count - 1 - i));
        QList<Cell> column;
        column.reserve(7);
        for (int d = 0; d < 7; ++d)
            column.append(cell(UsageDayKeys::keyOf(start.addDays(d))));
        columns.append(std::move(column));
    }
    return columns;
}

QList<UsageInsights::Cell> UsageInsights::recentDays(int limit) const
{
    QList<Cell> days;
    if (limit <= 0 || !m_firstCoverageDay)
        return days;
    for (QString key = m_todayKey; !key.isEmpty() && key >= *m_firstCoverageDay; key = shift(key, -1)) {
        if (!isCovered(key))
            continue;
        days.append(cell(key));
        if (days.size() >= limit)
            break;
    }
    return days;
}
