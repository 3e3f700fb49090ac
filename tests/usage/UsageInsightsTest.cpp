#include "usage/UsageInsights.h"
#include "usage/UsageDayKeys.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Period = UsageInsights::Period;
using State = UsageInsights::CellState;
using Source = UsageCoverage::Source;

UsageCalendar inZone(const char* zone, int firstWeekday = 1)
{
    return {QTimeZone(QByteArray(zone)), firstWeekday, 1};
}

QDateTime noonUtc(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0), QTimeZone::utc());
}

// Active days every day from `from` to `to`, `words` each, one dictation.
void addDays(UsageTallyFile& file, const QDate& from, const QDate& to, UsageDay day)
{
    for (QDate d = from; d <= to; d = d.addDays(1))
        file.days.insert(UsageDayKeys::keyOf(d), day);
}

const UsageDay untimed{1, 100, 0, 0, 0, 0, 0};

}

TEST(UsageInsightsTest, PeriodSums)
{
    // Coverage: history 2026-09-01..09-30, a gap, then counting from 10-05.
    UsageTallyFile file;
    file.coverage
        = {{u"2026-09-01"_s, u"2026-09-30"_s, Source::history}, {u"2026-10-05"_s, std::nullopt, Source::tally}};
    file.days.insert(u"2026-08-31"_s, UsageDay{9, 900, 0, 0, 0, 0, 0}); // before any span: never counted
    file.days.insert(u"2026-09-10"_s, UsageDay{2, 50, 0, 0, 0, 0, 0});
    file.days.insert(u"2026-10-02"_s, UsageDay{9, 900, 0, 0, 0, 0, 0}); // in the gap
    file.days.insert(u"2026-10-08"_s, UsageDay{1, 90, 30, 10, 1, 90, 60}); // one day before the last 7
    file.days.insert(u"2026-10-10"_s, UsageDay{3, 40, 0, 0, 0, 0, 0});
    file.days.insert(u"2026-10-15"_s, UsageDay{2, 20, 6, 1, 1, 10, 12});
    file.days.insert(u"2026-10-16"_s, UsageDay{5, 500, 0, 0, 0, 0, 0}); // tomorrow
    const UsageInsights insights(file, noonUtc(2026, 10, 15), inZone("UTC"));

    struct Case {
        Period period;
        qint64 words, dictations, timed, activeDays;
    };
    for (const Case& c : {Case{Period::allTime, 200, 8, 2, 4}, Case{Period::last30Days, 150, 6, 2, 3},
                          Case{Period::last7Days, 60, 5, 1, 2}, Case{Period::today, 20, 2, 1, 1}}) {
        const UsageInsights::Summary s = insights.summary(c.period);
        EXPECT_EQ(s.words, c.words) << int(c.period);
        EXPECT_EQ(s.dictations, c.dictations) << int(c.period);
        EXPECT_EQ(s.timedDictations, c.timed) << int(c.period);
        EXPECT_EQ(s.activeDays, c.activeDays) << int(c.period);
        EXPECT_EQ(s.excludedTimingCount(), c.dictations - c.timed);
    }

    // 100 timed words at 45 wpm: 133.33 s of typing, less 36 s recorded and 11 s processing.
    const UsageInsights::Summary all = insights.summary(Period::allTime);
    EXPECT_NEAR(all.typingSeconds, 100.0 / 45 * 60, 1e-9);
    EXPECT_NEAR(all.estimatedSavedSeconds.value(), 100.0 / 45 * 60 - 36 - 11, 1e-9);
    EXPECT_NEAR(all.speakingWordsPerMinute.value(), 72.0 / 36 * 60, 1e-9);

    // No timed dictation: no estimate and no pace, though words were dictated.
    const UsageInsights::Summary september
        = UsageInsights(file, noonUtc(2026, 9, 20), inZone("UTC")).summary(Period::today);
    EXPECT_EQ(september, UsageInsights::Summary{});
    const UsageInsights::Summary tenth
        = UsageInsights(file, noonUtc(2026, 10, 10), inZone("UTC")).summary(Period::today);
    EXPECT_EQ(tenth.words, 40);
    EXPECT_FALSE(tenth.estimatedSavedSeconds);
    EXPECT_FALSE(tenth.speakingWordsPerMinute);
}

TEST(UsageInsightsTest, TheEstimateAndSaturatingSums)
{
    UsageTallyFile file;
    file.coverage = {{u"2026-10-01"_s, std::nullopt, Source::tally}};
    file.days.insert(u"2026-10-14"_s, UsageDay{1, 90, 30, 10, 1, 90, 90});
    const UsageInsights saving(file, noonUtc(2026, 10, 15), inZone("UTC"));
    EXPECT_DOUBLE_EQ(saving.summary(Period::allTime).typingSeconds, 120);
    EXPECT_DOUBLE_EQ(saving.summary(Period::allTime).estimatedSavedSeconds.value(), 80);
    file.days[u"2026-10-14"_s].recordingSeconds = 150;
    EXPECT_DOUBLE_EQ(UsageInsights(file, noonUtc(2026, 10, 15), inZone("UTC"))
                         .summary(Period::allTime)
                         .estimatedSavedSeconds.value(),
                     -40);

    const qint64 largest = std::numeric_limits<qint64>::max();
    file.days.insert(u"2026-10-12"_s, UsageDay{largest, largest, 0, 0, largest, largest, largest});
    file.days.insert(u"2026-10-13"_s, UsageDay{largest, largest, 0, 0, largest, largest, largest});
    const UsageInsights::Summary full
        = UsageInsights(file, noonUtc(2026, 10, 15), inZone("UTC")).summary(Period::allTime);
    EXPECT_EQ(full.words, largest);
    EXPECT_EQ(full.dictations, largest);
    EXPECT_EQ(full.timedDictations, largest);
}

TEST(UsageInsightsTest, Streaks)
{
    struct Case {
        const char* name;
        QDateTime now;
        QList<QString> activeKeys;
        QList<QString> idleKeys; // covered, no dictation
        QString coveredFrom;
        qint64 current, longest;
    };
    const QList<Case> cases{
        {"across a year end, today not yet dictated",
         noonUtc(2027, 1, 2),
         {u"2026-12-30"_s, u"2026-12-31"_s, u"2027-01-01"_s},
         {},
         u"2026-12-01"_s,
         3,
         3},
        {"today counts once dictated",
         noonUtc(2027, 1, 1),
         {u"2026-12-30"_s, u"2026-12-31"_s, u"2027-01-01"_s},
         {},
         u"2026-12-01"_s,
         3,
         3},
        {"across a leap day and a month end",
         noonUtc(2028, 3, 1),
         {u"2028-02-28"_s, u"2028-02-29"_s, u"2028-03-01"_s},
         {},
         u"2028-01-01"_s,
         3,
         3},
        {"a day without a dictation ends a streak",
         noonUtc(2026, 10, 15),
         {u"2026-10-10"_s, u"2026-10-11"_s, u"2026-10-12"_s, u"2026-10-14"_s, u"2026-10-15"_s},
         {u"2026-10-13"_s},
         u"2026-10-01"_s,
         2,
         3},
        {"a day outside coverage ends a streak",
         noonUtc(2026, 10, 15),
         {u"2026-10-09"_s, u"2026-10-10"_s, u"2026-10-11"_s, u"2026-10-12"_s, u"2026-10-13"_s, u"2026-10-14"_s},
         {},
         u"2026-10-12"_s,
         3,
         3},
        {"two days ago breaks the current streak", noonUtc(2026, 10, 15), {u"2026-10-13"_s}, {}, u"2026-10-01"_s, 0, 1},
        {"future days do not count",
         noonUtc(2026, 10, 15),
         {u"2026-10-16"_s, u"2026-10-17"_s},
         {},
         u"2026-10-01"_s,
         0,
         0},
    };
    for (const Case& c : cases) {
        UsageTallyFile file;
        file.coverage = {{c.coveredFrom, std::nullopt, Source::tally}};
        for (const QString& key : c.activeKeys)
            file.days.insert(key, untimed);
        for (const QString& key : c.idleKeys)
            file.days.insert(key, UsageDay{});
        const UsageInsights insights(file, c.now, inZone("UTC"));
        EXPECT_EQ(insights.currentStreak(), c.current) << c.name;
        EXPECT_EQ(insights.longestStreak(), c.longest) << c.name;
    }
}

TEST(UsageInsightsTest, LevelsAndCells)
{
    for (const auto& [words, level] : QList<std::pair<qint64, int>>{
             {-5, 0}, {0, 0}, {1, 1}, {149, 1}, {150, 2}, {399, 2}, {400, 3}, {799, 3}, {800, 4}, {1000000, 4}})
        EXPECT_EQ(UsageInsights::level(words), level) << words;

    UsageTallyFile file;
    file.coverage = {{u"2026-09-01"_s, u"2026-09-30"_s, Source::history},
                     {u"2026-09-30"_s, u"2026-10-05"_s, Source::tally},
                     {u"2026-10-10"_s, std::nullopt, Source::tally}};
    file.days.insert(u"2026-09-15"_s, UsageDay{3, 900, 0, 0, 0, 0, 0});
    file.days.insert(u"2026-09-30"_s, UsageDay{1, 120, 0, 0, 0, 0, 0});
    file.days.insert(u"2026-10-15"_s, UsageDay{2, 300, 0, 0, 0, 0, 0});
    const UsageInsights insights(file, noonUtc(2026, 10, 15), inZone("UTC"));

    struct Case {
        QString key;
        State state;
        qint64 words;
        bool fromHistory, isToday;
    };
    for (const Case& c : {Case{u"2026-08-31"_s, State::noData(false), 0, false, false},
                          Case{u"2026-09-15"_s, State::activity(4), 900, true, false},
                          // The boundary day is counted live, not copied.
                          Case{u"2026-09-30"_s, State::activity(1), 120, false, false},
                          Case{u"2026-10-07"_s, State::noData(true), 0, false, false},
                          Case{u"2026-10-12"_s, State::activity(0), 0, false, false},
                          Case{u"2026-10-15"_s, State::activity(2), 300, false, true},
                          Case{u"2026-10-16"_s, State::future(), 0, false, false}}) {
        const UsageInsights::Cell cell = insights.cell(c.key);
        EXPECT_EQ(cell.state, c.state) << c.key.toStdString();
        EXPECT_EQ(cell.words, c.words) << c.key.toStdString();
        EXPECT_EQ(cell.fromHistory, c.fromHistory) << c.key.toStdString();
        EXPECT_EQ(cell.isToday, c.isToday) << c.key.toStdString();
    }

    // No coverage at all: every past day is "no data" without a gap.
    const UsageInsights empty(UsageTallyFile{}, noonUtc(2026, 10, 15), inZone("UTC"));
    EXPECT_EQ(empty.cell(u"2026-10-01"_s).state, State::noData(false));
    EXPECT_EQ(empty.summary(Period::allTime), UsageInsights::Summary{});
    EXPECT_TRUE(empty.recentDays(14).isEmpty());
    EXPECT_EQ(empty.totalWeeks(), 53);
}

TEST(UsageInsightsTest, TodayFollowsTheCalendarsTimeZone)
{
    UsageTallyFile file;
    file.coverage = {{u"2026-10-01"_s, std::nullopt, Source::tally}};
    file.days.insert(u"2026-10-14"_s, untimed);
    file.days.insert(u"2026-10-15"_s, UsageDay{1, 7, 0, 0, 0, 0, 0});
    const QDateTime instant(QDate(2026, 10, 15), QTime(3, 30), QTimeZone::utc());
    const UsageInsights utc(file, instant, inZone("UTC"));
    const UsageInsights toronto(file, instant, inZone("America/Toronto"));
    EXPECT_EQ(utc.todayKey(), u"2026-10-15"_s);
    EXPECT_EQ(toronto.todayKey(), u"2026-10-14"_s);
    EXPECT_EQ(utc.summary(Period::today).words, 7);
    EXPECT_EQ(toronto.summary(Period::today).words, 100);
    EXPECT_EQ(toronto.cell(u"2026-10-15"_s).state, State::future());

    // Across the change to summer time a column still holds seven local days,
    // each starting at its own midnight (the Sunday is 23 hours long).
    const UsageInsights berlin(file, QDateTime(QDate(2026, 3, 31), QTime(9, 0), QTimeZone("Europe/Berlin")),
                               inZone("Europe/Berlin", 2));
    const QList<UsageInsights::Cell> week = berlin.weeks(1, 1).first();
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.first().key, u"2026-03-23"_s);
    EXPECT_EQ(week.last().key, u"2026-03-29"_s);
    for (const UsageInsights::Cell& cell : week)
        EXPECT_EQ(cell.date.toTimeZone(QTimeZone("Europe/Berlin")).time(), QTime(0, 0)) << cell.key.toStdString();
}

TEST(UsageInsightsTest, HeatMapWeeks)
{
    struct Case {
        const char* name;
        std::optional<QDate> coveredFrom;
        int weeks;
    };
    const QDate today(2026, 10, 15); // a Thursday
    for (const Case& c :
         {Case{"no coverage", std::nullopt, 53}, Case{"coverage this week", today, 53},
          Case{"a year ago", today.addDays(-364), 53}, Case{"two years ago", today.addYears(-2), 105},
          Case{"five years ago", today.addYears(-5), 260}, Case{"ten years ago", today.addYears(-10), 260}}) {
        UsageTallyFile file;
        if (c.coveredFrom)
            file.coverage = {{UsageDayKeys::keyOf(*c.coveredFrom), std::nullopt, Source::tally}};
        EXPECT_EQ(UsageInsights(file, noonUtc(2026, 10, 15), inZone("UTC")).totalWeeks(), c.weeks) << c.name;
    }

    UsageTallyFile file;
    file.coverage = {{u"2026-01-01"_s, std::nullopt, Source::tally}};
    EXPECT_TRUE(UsageInsights(file, noonUtc(2026, 10, 15), inZone("UTC")).weeks(0, 0).isEmpty());
    for (const int firstWeekday : {1, 2}) {
        const UsageInsights insights(file, noonUtc(2026, 10, 15), inZone("UTC", firstWeekday));
        const QList<QList<UsageInsights::Cell>> page = insights.weeks(22, 0);
        ASSERT_EQ(page.size(), 22);
        for (const QList<UsageInsights::Cell>& column : page) {
            ASSERT_EQ(column.size(), 7);
            EXPECT_EQ(UsageCalendar::weekday(UsageDayKeys::dateOf(column.first().key)), firstWeekday);
        }
        // The last column is this week, its days after today still to come.
        const QList<UsageInsights::Cell>& last = page.last();
        const auto todayCell = std::find_if(last.begin(), last.end(), [](const auto& cell) { return cell.isToday; });
        ASSERT_NE(todayCell, last.end());
        for (auto later = todayCell + 1; later != last.end(); ++later)
            EXPECT_EQ(later->state, State::future());
        // An offset moves every column back by whole weeks.
        EXPECT_EQ(insights.weeks(22, 3).last().first().key, page.at(18).first().key);
        EXPECT_EQ(insights.weeks(22, -2), page) << "a negative offset is 0";
    }
}

TEST(UsageInsightsTest, RecentDays)
{
    UsageTallyFile file;
    file.coverage
        = {{u"2026-09-20"_s, u"2026-09-25"_s, Source::history}, {u"2026-10-10"_s, std::nullopt, Source::tally}};
    addDays(file, QDate(2026, 9, 1), QDate(2026, 10, 15), untimed);
    const UsageInsights insights(file, noonUtc(2026, 10, 15), inZone("UTC"));
    const QList<UsageInsights::Cell> days = insights.recentDays(14);
    ASSERT_EQ(days.size(), 12); // 6 live days and 6 copied ones, newest first
    EXPECT_EQ(days.first().key, u"2026-10-15"_s);
    EXPECT_EQ(days.at(6).key, u"2026-09-25"_s);
    EXPECT_EQ(days.last().key, u"2026-09-20"_s);
    for (const UsageInsights::Cell& day : days)
        EXPECT_EQ(day, insights.cell(day.key));
    EXPECT_EQ(insights.recentDays(3).size(), 3);
    EXPECT_TRUE(insights.recentDays(0).isEmpty());
}
