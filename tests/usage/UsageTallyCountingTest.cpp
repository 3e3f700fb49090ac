#include "usage/UsageDayKeys.h"
#include "usage/UsageStatistics.h"
#include "usage/UsageTally.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QDateTime noonUtc(QDate(2026, 10, 15), QTime(12, 0), Qt::UTC);
const QTimeZone utc("UTC");

}

TEST(UsageTallyCountingTest, DeltaRules)
{
    using Timed = UsageTally::Delta::Timed;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QDateTime date = noonUtc;
        QString text = u"Three little words"_s;
        QString raw = u"three little spoken words"_s;
        QString engine = u"gpt-live-transcribe"_s;
        double seconds = 2;
        qint64 latencyMs = 1500;
        bool replay = false;
        QTimeZone zone = utc;
        std::optional<UsageTally::Delta> expected;
    };
    const auto timed
        = [](qint64 words, double seconds, double processing, qint64 spoken, QString day = u"2026-10-15"_s) {
              return UsageTally::Delta{std::move(day), words, Timed{seconds, processing, spoken}};
          };
    const auto untimed = [](qint64 words, QString day = u"2026-10-15"_s) {
        return UsageTally::Delta{std::move(day), words, std::nullopt};
    };
    const QList<Case> cases{
        {.name = "a provider dictation", .expected = timed(3, 2, 1.5, 4)},
        {.name = "a test engine", .engine = u"offline-controller-fixture"_s, .expected = std::nullopt},
        {.name = "no engine", .engine = u""_s, .expected = std::nullopt},
        {.name = "only emoji and punctuation", .text = u"👍 … !?"_s, .expected = std::nullopt},
        {.name = "an invalid date", .date = QDateTime(), .expected = std::nullopt},
        {.name = "0.24 s is untimed", .seconds = 0.24, .expected = untimed(3)},
        {.name = "0.25 s is timed", .seconds = 0.25, .expected = timed(3, 0.25, 1.5, 4)},
        {.name = "an infinite length is untimed", .seconds = infinity, .expected = untimed(3)},
        {.name = "an unknown length is untimed", .seconds = nan, .expected = untimed(3)},
        {.name = "a negative latency is untimed", .latencyMs = -1, .expected = untimed(3)},
        {.name = "a replay is untimed", .replay = true, .expected = untimed(3)},
        {.name = "no spoken words", .raw = u""_s, .expected = timed(3, 2, 1.5, 0)},
        {.name = "the day follows the zone",
         .date = QDateTime(QDate(2026, 10, 15), QTime(3, 30), Qt::UTC),
         .zone = QTimeZone("America/Toronto"),
         .expected = timed(3, 2, 1.5, 4, u"2026-10-14"_s)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsageTally::delta(c.date, c.text, c.raw, c.engine, c.seconds, c.latencyMs, c.replay, c.zone),
                  c.expected)
            << c.name;
    }
}

TEST(UsageTallyCountingTest, AddingKeepsTheDayConsistent)
{
    using Timed = UsageTally::Delta::Timed;
    const qint64 largest = std::numeric_limits<qint64>::max();
    const UsageTally::Delta timed{u"2026-10-15"_s, 10, Timed{2, 1, 12}};
    const UsageDay once{1, 10, 2, 1, 1, 10, 12};
    struct Case {
        const char* name;
        UsageTally::Delta delta;
        std::optional<UsageDay> day;
        std::optional<UsageDay> expected;
    };
    const QList<Case> cases{
        {"a timed delta on a day without counts", timed, std::nullopt, once},
        {"a second one adds up", timed, once, UsageDay{2, 20, 4, 2, 2, 20, 24}},
        {"untimed", {u"2026-10-15"_s, 5, std::nullopt}, once, UsageDay{2, 15, 2, 1, 1, 10, 12}},
        {"negative processing counts untimed",
         {u"d"_s, 10, Timed{2, -1, 12}},
         std::nullopt,
         UsageDay{1, 10, 0, 0, 0, 0, 0}},
        {"negative spoken words count untimed",
         {u"d"_s, 10, Timed{2, 1, -3}},
         std::nullopt,
         UsageDay{1, 10, 0, 0, 0, 0, 0}},
        {"negative words are refused", {u"d"_s, -1, std::nullopt}, once, std::nullopt},
        {"a full dictation count is refused", timed, UsageDay{largest, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"a full word count is refused", timed, UsageDay{1, largest - 5, 0, 0, 0, 0, 0}, std::nullopt},
        {"a count past what the file holds exactly is refused", timed, UsageDay{qint64(1) << 53, 0, 0, 0, 0, 0, 0},
         std::nullopt},
        {"a full spoken count drops the timing", timed, UsageDay{1, 1, 0, 0, 0, 0, largest},
         UsageDay{2, 11, 0, 0, 0, 0, largest}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsageTally::adding(c.delta, c.day), c.expected) << c.name;
}

TEST(UsageTallyCountingTest, DayKeys)
{
    const QDateTime instant(QDate(2026, 10, 15), QTime(3, 30), Qt::UTC);
    EXPECT_EQ(UsageDayKeys::dayKey(instant, utc), u"2026-10-15"_s);
    EXPECT_EQ(UsageDayKeys::dayKey(instant, QTimeZone("America/Toronto")), u"2026-10-14"_s);
    EXPECT_EQ(UsageDayKeys::dayKey(QDateTime(QDate(-1, 6, 1), QTime(12, 0), Qt::UTC), utc), u"0000-06-01"_s);

    for (const QString& key : {u"2026-02-15"_s, u"2028-02-29"_s, u"0001-01-01"_s})
        EXPECT_TRUE(UsageDayKeys::isDayKey(key)) << key.toStdString();
    for (const QString& key : {u"2026-13-01"_s, u"2026-1-01"_s, u"0000-01-01"_s, u"2026-02-30"_s, u"2026-02-1x"_s,
                               u"２０２６-０２-１５"_s, u"2026-1-0"_s, u"2026-02-15 "_s, u"+026-02-15"_s})
        EXPECT_FALSE(UsageDayKeys::isDayKey(key)) << key.toStdString();

    EXPECT_EQ(UsageDayKeys::dayAfter(u"2026-02-28"_s), u"2026-03-01"_s);
    EXPECT_EQ(UsageDayKeys::dayAfter(u"2028-02-28"_s), u"2028-02-29"_s);
    EXPECT_EQ(UsageDayKeys::dayAfter(u"2026-12-31"_s), u"2027-01-01"_s);
    EXPECT_EQ(UsageDayKeys::dayAfter(u"nonsense"_s), u"nonsense"_s);
}

TEST(UsageTallyCountingTest, WordsAndUsageEngines)
{
    struct WordCase {
        QString text;
        qint64 words;
    };
    const QList<WordCase> words{
        {u""_s, 0},
        {u"Hello, world!"_s, 2},
        {u"It's 42 degrees."_s, 3},
        {u"👋🏽 … —"_s, 0},
        {u"first line\n- second line"_s, 4},
    };
    for (const WordCase& c : words)
        EXPECT_EQ(UsageStatistics::wordCount(c.text), c.words) << c.text.toStdString();
    EXPECT_GT(UsageStatistics::wordCount(u"我们明天在北京见面"_s), 2);
    EXPECT_EQ(UsageStatistics::wordCount(u"Meet 我们明天 today"_s), 2 + UsageStatistics::wordCount(u"我们明天"_s));

    for (const QString& engine : {u"gpt-live-transcribe"_s, u"universal-3-5-pro"_s, u"Testing"_s})
        EXPECT_TRUE(UsageStatistics::isUsageEngine(engine)) << engine.toStdString();
    for (const QString& engine :
         {u"mock-pro"_s, u"SELFTEST"_s, u"offline-controller-fixture"_s, u" 123 "_s, u""_s, u"bench benchmark"_s})
        EXPECT_FALSE(UsageStatistics::isUsageEngine(engine)) << engine.toStdString();
}
