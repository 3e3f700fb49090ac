#include "usage/InsightsFormat.h"
#include "usage/InsightsCopy.h"
#include "usage/InsightsNotices.h"
#include "usage/InsightsStat.h"
#include "usage/InsightsStreaks.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QLocale english(u"en"_s);

QString timeText(double seconds)
{
    return InsightsFormat::text(InsightsFormat::time(seconds), english);
}

}

TEST(InsightsFormatTest, Counts)
{
    for (const auto& [n, grouped, compact] :
         QList<std::tuple<qint64, const char*, const char*>>{{0, "0", "0"},
                                                             {7, "7", "7"},
                                                             {999, "999", "999"},
                                                             {1000, "1,000", "1K"},
                                                             {1234, "1,234", "1.2K"},
                                                             {8440, "8,440", "8.4K"},
                                                             {8460, "8,460", "8.5K"},
                                                             {12345, "12,345", "12.3K"},
                                                             {1234567, "1,234,567", "1.2M"},
                                                             {-1500, "-1,500", "-1.5K"}}) {
        EXPECT_EQ(InsightsFormat::count(n, english), QString::fromUtf8(grouped)) << n;
        EXPECT_EQ(InsightsFormat::compactCount(n, english), QString::fromUtf8(compact)) << n;
    }
    // The interface language decides the grouping, not the system.
    EXPECT_EQ(InsightsFormat::count(1234567, QLocale(u"de"_s)), u"1.234.567"_s);
    EXPECT_EQ(InsightsFormat::compactCount(std::numeric_limits<qint64>::max(), english).isEmpty(), false);
}

TEST(InsightsFormatTest, DurationsAndCountingUp)
{
    for (const auto& [seconds, text] : QList<std::pair<double, const char*>>{{0, "0 sec"},
                                                                             {0.4, "0 sec"},
                                                                             {1, "1 sec"},
                                                                             {59.4, "59 sec"},
                                                                             {59.6, "1 min"},
                                                                             {60, "1 min"},
                                                                             {89, "1 min"},
                                                                             {90, "2 min"},
                                                                             {3599, "1 hr"},
                                                                             {3600, "1 hr"},
                                                                             {3660, "1 hr 1 min"},
                                                                             {5400, "1 hr 30 min"},
                                                                             {7500, "2 hr 5 min"},
                                                                             {-125, "2 min"},
                                                                             {90000, "25 hr"}})
        EXPECT_EQ(timeText(seconds), QString::fromUtf8(text)) << seconds;
    EXPECT_TRUE(InsightsFormat::time(std::numeric_limits<double>::infinity()).isEmpty());
    EXPECT_TRUE(InsightsFormat::time(std::nan("")).isEmpty());
    EXPECT_EQ(InsightsFormat::time(3660), (QList<InsightsNumber>{{1, u"hr"_s, false}, {1, u"min"_s, false}}));

    const InsightsNumber words = InsightsFormat::words(8449).first();
    EXPECT_EQ(InsightsFormat::text({words}, english), u"8.4K words"_s);
    for (const auto& [progress, text] : QList<std::pair<double, const char*>>{
             {0, "0"}, {0.5, "4.2K"}, {1, "8.4K"}, {1.5, "8.4K"}, {-1, "0"}, {std::nan(""), "0"}})
        EXPECT_EQ(InsightsFormat::number(words, progress, english), QString::fromUtf8(text)) << progress;
    EXPECT_EQ(InsightsFormat::number({143, u"wpm"_s, false}, 0.5, english), u"72"_s);
    EXPECT_EQ(InsightsFormat::text({}, english), QString());

    EXPECT_EQ(InsightsFormat::dayUnit(1), u"day"_s);
    EXPECT_EQ(InsightsFormat::dayUnit(0), u"days"_s);
    EXPECT_EQ(InsightsFormat::dayUnit(2), u"days"_s);
}

TEST(InsightsFormatTest, PeriodsAndTheSessionsChoice)
{
    using P = UsageInsights::Period;
    EXPECT_EQ(InsightsCopy::periods(), (QList<P>{P::allTime, P::last30Days, P::last7Days, P::today}));
    QStringList titles;
    for (const P period : InsightsCopy::periods())
        titles.append(InsightsCopy::periodTitle(period));
    EXPECT_EQ(titles, (QStringList{u"All time"_s, u"Last 30 days"_s, u"Last 7 days"_s, u"Today"_s}));
    EXPECT_EQ(InsightsCopy::sessionPeriod(), P::allTime);
    InsightsCopy::setSessionPeriod(P::last7Days);
    EXPECT_EQ(InsightsCopy::sessionPeriod(), P::last7Days);
}

TEST(InsightsFormatTest, StatCards)
{
    using Tone = InsightsStat::Tone;
    struct Case {
        const char* name;
        UsageInsights::Summary summary;
        QStringList titles, values;
        QList<Tone> tones;
    };
    UsageInsights::Summary none;
    UsageInsights::Summary zero;
    zero.timedDictations = 1;
    zero.estimatedSavedSeconds = 0;
    zero.recordingSeconds = 25 * 60;
    UsageInsights::Summary extra = zero;
    extra.estimatedSavedSeconds = -120;
    UsageInsights::Summary saved = zero;
    saved.words = 8449;
    saved.estimatedSavedSeconds = 7500;
    saved.speakingWordsPerMinute = 142.5;
    UsageInsights::Summary infinite = zero;
    infinite.estimatedSavedSeconds = std::numeric_limits<double>::infinity();
    infinite.speakingWordsPerMinute = std::nan("");
    const QString em = u"\u2014"_s;
    const QList<Case> cases{
        {"nothing timed",
         none,
         {u"Words dictated"_s, u"Est. time saved"_s, u"Average speaking speed"_s, u"Total dictation time"_s},
         {u"0 words"_s, em, em, em},
         {Tone::normal, Tone::muted, Tone::muted, Tone::muted}},
        {"saved exactly nothing",
         zero,
         {u"Words dictated"_s, u"Est. time saved"_s, u"Average speaking speed"_s, u"Total dictation time"_s},
         {u"0 words"_s, u"0 sec"_s, em, u"25 min"_s},
         {Tone::normal, Tone::normal, Tone::muted, Tone::normal}},
        {"extra time",
         extra,
         {u"Words dictated"_s, u"Est. extra time"_s, u"Average speaking speed"_s, u"Total dictation time"_s},
         {u"0 words"_s, u"2 min"_s, em, u"25 min"_s},
         {Tone::normal, Tone::normal, Tone::muted, Tone::normal}},
        {"a saving",
         saved,
         {u"Words dictated"_s, u"Est. time saved"_s, u"Average speaking speed"_s, u"Total dictation time"_s},
         {u"8.4K words"_s, u"2 hr 5 min"_s, u"143 wpm"_s, u"25 min"_s},
         {Tone::normal, Tone::positive, Tone::normal, Tone::normal}},
        {"not finite counts as absent",
         infinite,
         {u"Words dictated"_s, u"Est. time saved"_s, u"Average speaking speed"_s, u"Total dictation time"_s},
         {u"0 words"_s, em, em, u"25 min"_s},
         {Tone::normal, Tone::muted, Tone::muted, Tone::normal}},
    };
    for (const Case& c : cases) {
        const QList<InsightsStat> stats = InsightsStat::cards(c.summary);
        ASSERT_EQ(stats.size(), 4) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(stats[i].title, c.titles[i]) << c.name << " " << i;
            EXPECT_EQ(stats[i].valueText(english), c.values[i]) << c.name << " " << i;
            EXPECT_EQ(stats[i].tone, c.tones[i]) << c.name << " " << i;
            EXPECT_EQ(stats[i].hasMethodology(), i == 1);
        }
    }

    const QList<InsightsStat> empty = InsightsStat::cards(none);
    EXPECT_EQ(empty[1].explanation, InsightsCopy::noTimingHelp());
    EXPECT_EQ(InsightsStat::cards(extra)[1].explanation, InsightsCopy::extraHelp());
    EXPECT_EQ(empty[1].accessibilityLabel(english), u"Est. time saved: Not available yet"_s);
    EXPECT_EQ(empty[2].accessibilityLabel(english), u"Average speaking speed: Not available yet"_s);
    EXPECT_EQ(InsightsStat::cards(saved)[0].accessibilityLabel(english), u"Words dictated: 8.4K words"_s);
    EXPECT_EQ(InsightsStat::cards(saved)[3].identifier(), u"usage-recording-time"_s);
}

TEST(InsightsFormatTest, Notices)
{
    using Kind = UsageTally::Status::Kind;
    using Notice = InsightsNotices::Notice;
    const UsageTally::Status ok;
    EXPECT_TRUE(InsightsNotices::make(ok, true).isEmpty());
    EXPECT_EQ(InsightsNotices::make(ok, false), (QList<Notice>{{InsightsCopy::tallyOff(), false}}));
    EXPECT_EQ(InsightsNotices::make({Kind::readOnly, u"too-large"_s}, false),
              (QList<Notice>{{InsightsCopy::tallyReadOnly(), true}, {InsightsCopy::tallyOff(), false}}));
    EXPECT_EQ(InsightsNotices::make({Kind::recovered, {}}, true),
              (QList<Notice>{{InsightsCopy::tallyRecovered(), true}}));
    EXPECT_EQ(InsightsNotices::make({Kind::memoryOnly, {}}, true),
              (QList<Notice>{{InsightsCopy::tallyMemoryOnly(), true}}));
}
