#include "usage/UsageStatistics.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;
using Period = UsageStatistics::Period;

namespace {

const QTimeZone berlin("Europe/Berlin");
const QDateTime now(QDate(2026, 10, 15), QTime(18, 0), QTimeZone("Europe/Berlin"));

// An item of `words` words.
HistoryItem item(const QString& id, const QDateTime& date, int words = 90, double seconds = 30,
                 qint64 latencyMs = 10000, const QString& engine = u"gpt-live-transcribe"_s)
{
    HistoryItem made;
    made.id = id;
    made.date = date;
    made.text = u"word "_s.repeated(words);
    made.raw = u"spoken "_s.repeated(words + 10);
    made.mode = u"clean"_s;
    made.engine = engine;
    made.seconds = seconds;
    made.latencyMs = latencyMs;
    return made;
}

QDateTime local(int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), berlin);
}

}

TEST(UsageStatisticsTest, TimeSavedAndPace)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        HistoryItem item;
        double wordsPerMinute;
        double typing;
        std::optional<double> saved;
    };
    const QList<Case> cases{
        {"45 words a minute", item(u"a"_s, local(10, 15, 9)), 45, 120, 80},
        {"60 words a minute", item(u"a"_s, local(10, 15, 9)), 60, 90, 50},
        {"a slow dictation", item(u"a"_s, local(10, 15, 9), 90, 150), 45, 120, -40},
        {"a speed of 0 is the default", item(u"a"_s, local(10, 15, 9)), 0, 120, 80},
        {"a negative speed is the default", item(u"a"_s, local(10, 15, 9)), -5, 120, 80},
        {"no recording length", item(u"a"_s, local(10, 15, 9), 90, 0), 45, 0, std::nullopt},
        {"an unknown length", item(u"a"_s, local(10, 15, 9), 90, nan), 45, 0, std::nullopt},
        {"a negative latency", item(u"a"_s, local(10, 15, 9), 90, 30, -1), 45, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const UsageStatistics::Summary summary
            = UsageStatistics({c.item}, now, berlin, c.wordsPerMinute).summary(Period::today);
        EXPECT_EQ(summary.wordCount, 90) << c.name;
        EXPECT_EQ(summary.dictationCount, 1) << c.name;
        EXPECT_DOUBLE_EQ(summary.estimatedTypingSeconds, c.typing) << c.name;
        EXPECT_EQ(summary.estimatedSavedSeconds, c.saved) << c.name;
        EXPECT_EQ(summary.excludedTimingCount(), c.saved ? 0 : 1) << c.name;
    }
    const auto paced = UsageStatistics({item(u"a"_s, local(10, 15, 9))}, now, berlin).summary(Period::today);
    EXPECT_DOUBLE_EQ(*paced.speakingWordsPerMinute, 100.0 / 30 * 60);
}

TEST(UsageStatisticsTest, WhichItemsCount)
{
    const QList<HistoryItem> items{
        item(u"keep"_s, local(10, 15, 9)),
        item(u"future"_s, local(10, 15, 19)),
        item(u"invalid"_s, QDateTime()),
        item(u"  "_s, local(10, 15, 9)),
        item(u"words"_s, local(10, 15, 9), 0),
        item(u"mock"_s, local(10, 15, 9), 90, 30, 0, u"mock-pro"_s),
        item(u"selftest"_s, local(10, 15, 9), 90, 30, 0, u"SELFTEST"_s),
        item(u"fixture"_s, local(10, 15, 9), 90, 30, 0, u"offline-controller-fixture"_s),
        item(u"dup"_s, local(10, 14, 9), 5),
        item(u"dup"_s, local(10, 15, 8), 7), // the later one counts
        item(u"dup"_s, local(10, 15, 23)), // in the future: hides nothing
    };
    const UsageStatistics statistics(items, now, berlin);
    EXPECT_EQ(statistics.sourceItemCount(), 11);
    EXPECT_EQ(statistics.excludedEntryCount(), 9);
    const UsageStatistics::Summary all = statistics.summary(Period::allHistory);
    EXPECT_EQ(all.dictationCount, 2);
    EXPECT_EQ(all.wordCount, 97);
}

TEST(UsageStatisticsTest, PeriodsStartAtLocalMidnight)
{
    const QList<HistoryItem> items{
        item(u"yesterday"_s, local(10, 14, 23, 59, 59)),
        item(u"today"_s, local(10, 15, 0)),
        item(u"six days back"_s, local(10, 9, 0)),
        item(u"a second earlier"_s, local(10, 8, 23, 59, 59)),
    };
    const UsageStatistics statistics(items, now, berlin);
    EXPECT_EQ(statistics.summary(Period::today).dictationCount, 1);
    EXPECT_EQ(statistics.summary(Period::last7Days).dictationCount, 3);
    EXPECT_EQ(statistics.summary(Period::last30Days).dictationCount, 4);
}

TEST(UsageStatisticsTest, DailyDays)
{
    const UsageStatistics empty({}, now, berlin);
    EXPECT_EQ(empty.summary(Period::allHistory), UsageStatistics::Summary{});
    EXPECT_EQ(empty.daily(Period::today).size(), 1);
    EXPECT_EQ(empty.daily(Period::last7Days).size(), 7);
    EXPECT_EQ(empty.daily(Period::last30Days).size(), 30);
    EXPECT_TRUE(empty.daily(Period::allHistory).isEmpty());

    // The week of the autumn change still has seven local dates.
    const QDateTime afterChange(QDate(2026, 10, 28), QTime(12, 0), berlin);
    QList<QDate> dates;
    for (const UsageStatistics::Day& day : UsageStatistics({}, afterChange, berlin).daily(Period::last7Days)) {
        EXPECT_EQ(day.date.toTimeZone(berlin).time(), QTime(0, 0));
        dates.append(day.date.toTimeZone(berlin).date());
    }
    EXPECT_EQ(dates.first(), QDate(2026, 10, 22));
    EXPECT_EQ(dates.last(), QDate(2026, 10, 28));
    EXPECT_EQ(dates.size(), 7);

    // A sparse history: only the days that have entries, and the days add up.
    const QList<HistoryItem> sparse{item(u"a"_s, QDateTime(QDate(2023, 3, 1), QTime(9, 0), berlin)),
                                    item(u"b"_s, local(10, 15, 9)), item(u"c"_s, local(10, 15, 10), 10)};
    const UsageStatistics statistics(sparse, now, berlin);
    const QList<UsageStatistics::Day> days = statistics.daily(Period::allHistory);
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].summary.wordCount + days[1].summary.wordCount, statistics.summary(Period::allHistory).wordCount);
    EXPECT_EQ(days[1].summary.dictationCount, 2);
}
