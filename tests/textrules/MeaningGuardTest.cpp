#include "textrules/MeaningGuard.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
MeaningGuard::Verdict judge(const QString& raw, const QString& cleaned, double threshold = 0.35)
{
    return MeaningGuard::evaluate(raw, cleaned, threshold, {});
}

TEST(MeaningGuardTest, VerdictTable)
{
    const std::vector<std::tuple<QString, QString, bool, QString>> cases{
        {u"meet at 3 pm, no, 4 pm"_s, u"Meet at 4 pm."_s, true, u"ok"_s},
        {u"we have 3 options"_s, u"We have three options."_s, true, u"ok"_s},
        {u"we have 3 options"_s, u"We have 4 options."_s, false, u"a number changed"_s},
        {u"I can't come"_s, u"I can come"_s, false, u"a negation changed"_s},
        {u"I can't come to the meeting"_s, u"I can't come to the meeting."_s, true, u"ok"_s},
        {u"it costs 5 dollars"_s, u"It costs $5."_s, true, u"ok"_s},
        {u"it costs 5 dollars"_s, u"It costs 5 euros."_s, false, u"a currency changed"_s},
        {u"等三天再说"_s, u"等五天再说"_s, false, u"a duration changed"_s},
        {u"um uh"_s, u""_s, true, u"nothing to compare"_s},
        {u"um uh"_s, u"Hello"_s, false, u"output did not preserve the transcript"_s},
        {u"we ship today"_s, u"..."_s, false, u"output empty"_s},
        {u"we ship the new release to every customer today"_s, u"Ship."_s, false, u"output length changed too much"_s},
        {u"please send the report by friday"_s, u"Please send the report by Monday."_s, false,
         u"the ending changed or is missing"_s},
        {u"write to lina@example.com today"_s, u"Write to lina@example.org today."_s, false,
         u"an email address changed"_s},
    };
    for (const auto& [raw, cleaned, accepted, reason] : cases) {
        const auto v = judge(raw, cleaned);
        EXPECT_EQ(v.accepted, accepted) << raw.toStdString() << " -> " << cleaned.toStdString();
        EXPECT_EQ(v.reason, reason) << raw.toStdString() << " -> " << cleaned.toStdString();
    }
}

TEST(MeaningGuardTest, MissingContentWordAndChangedShare)
{
    auto v = judge(u"please review the budget numbers and the hiring plan today"_s,
                   u"Please review the numbers and the hiring plan today."_s);
    EXPECT_FALSE(v.accepted);
    EXPECT_EQ(v.reason, u"a content word is missing"_s);
    EXPECT_FALSE(v.canVerifyFalseStart);
    // Every word kept but the order rewritten: too much change.
    v = judge(u"the budget review and the hiring plan are due on friday"_s,
              u"The hiring plan and the budget review are due on Friday."_s);
    EXPECT_FALSE(v.accepted);
    EXPECT_EQ(v.reason, u"changed %1% of content words"_s.arg(static_cast<int>(v.ratio * 100)));
    EXPECT_GT(v.ratio, 0.35);
}

TEST(MeaningGuardTest, ShortTranscriptsGetExtraRoom)
{
    // Seven tokens, one substitution: 1/7 = 0.14 passes strict + 0.15.
    EXPECT_TRUE(judge(u"we ship the new build on friday"_s, u"we ship the new builds on friday"_s, 0.0).accepted);
}

TEST(MeaningGuardTest, OneMoreThingHeaderMayBeDropped)
{
    const QString raw = u"The draft is ready. One more thing: the report is due Friday"_s;
    EXPECT_TRUE(judge(raw, u"The draft is ready. The report is due Friday."_s).accepted);
}

TEST(MeaningGuardTest, FalseStartRejectionCanBeVerified)
{
    const auto v
        = judge(u"please ask the whole design team to review the new onboarding flow and the pricing page "
                u"before the launch meeting with the sales team, I mean the marketing team"_s,
                u"Please ask the whole design team to review the new onboarding flow and the pricing page before the "
                u"launch meeting with the marketing team."_s);
    EXPECT_FALSE(v.accepted);
    EXPECT_EQ(v.reason, u"a content word is missing"_s);
    EXPECT_TRUE(v.canVerifyFalseStart);
}

TEST(MeaningGuardTest, ReplacementsApplyToTheTranscriptFirst)
{
    const QList<Replacement> rules{{u"1"_s, u"vorl entic"_s, u"Vorlentic"_s}};
    EXPECT_TRUE(MeaningGuard::evaluate(u"open vorl entic now"_s, u"Open Vorlentic now."_s, 0.0, rules).accepted);
}

TEST(MeaningGuardTest, KeepsContentWords)
{
    EXPECT_TRUE(MeaningGuard::keepsContentWords(u"you know, the launch went fine"_s, u"The launch went fine."_s));
    EXPECT_FALSE(MeaningGuard::keepsContentWords(u"the launch went fine"_s, u"The rollout went fine."_s));
    EXPECT_FALSE(MeaningGuard::keepsContentWords(u"the launch went fine"_s, u"..."_s));
}

TEST(MeaningGuardWordsTest, TokensSkeletonAndComparisonText)
{
    EXPECT_EQ(MeaningGuard::tokens(u"Ｈｅｌｌｏ，ＷＯＲＬＤ"_s), (QStringList{u"hello"_s, u"world"_s}));
    EXPECT_EQ(MeaningGuard::tokens(u"下午3点 don't"_s),
              (QStringList{u"下"_s, u"午"_s, u"3"_s, u"点"_s, u"don"_s, u"t"_s}));
    EXPECT_EQ(MeaningGuard::skeleton(u"um so we basically agreed"_s), (QStringList{u"we"_s, u"agreed"_s}));
    EXPECT_EQ(MeaningGuard::comparisonTokens(u"five dollars"_s), (QStringList{u"5"_s}));
    EXPECT_EQ(MeaningGuard::comparisonText(u"around 5 and roughly 5"_s), u"about 5 and about 5"_s);
    EXPECT_EQ(MeaningGuard::comparisonText(u"just 3"_s), u"only 3"_s);
    EXPECT_EQ(MeaningGuard::skeleton(MeaningGuard::comparisonText(u"it was, like, fine"_s)),
              (QStringList{u"it"_s, u"was"_s, u"fine"_s}));
    EXPECT_EQ(MeaningGuard::comparisonText(u"the client’s file"_s), u"the client file"_s);
    EXPECT_TRUE(MeaningGuard::lemmas(u"sent"_s).contains(u"send"_s));
}

TEST(MeaningGuardWordsTest, StuttersDistanceAndMissingWords)
{
    const auto split = [](const QString& s) { return s.split(u' '); };
    EXPECT_EQ(MeaningGuard::collapseStutters(split(u"i want i want to go"_s)), split(u"i want to go"_s));
    EXPECT_EQ(MeaningGuard::collapseStutters(split(u"the the report"_s)), split(u"the report"_s));
    EXPECT_EQ(MeaningGuard::collapseStutters(split(u"to the store to the store"_s)), split(u"to the store"_s));
    EXPECT_EQ(MeaningGuard::collapseStutters(split(u"go go go"_s)), split(u"go go go"_s));
    EXPECT_EQ(MeaningGuard::collapseStutters(split(u"we we we agreed"_s)), split(u"we agreed"_s));
    EXPECT_EQ(MeaningGuard::editDistance({}, split(u"a b c d"_s)), 4);
    EXPECT_EQ(MeaningGuard::editDistance(split(u"a b c"_s), split(u"a x c d"_s)), 2);
    const QSet<QString> out{u"it"_s, u"does"_s, u"not"_s, u"work"_s};
    QSet<QString> lemmas;
    for (const auto& t : out)
        lemmas.unite(MeaningGuard::lemmas(t));
    EXPECT_FALSE(MeaningGuard::missesContentWord(split(u"it doesn t work"_s), out, lemmas));
    const QSet<QString> cheaper{u"cheaper"_s};
    EXPECT_FALSE(MeaningGuard::missesContentWord(split(u"more cheap"_s), cheaper, MeaningGuard::lemmas(u"cheaper"_s)));
    EXPECT_TRUE(MeaningGuard::missesContentWord(split(u"budget"_s), out, lemmas));
}
}

namespace {
int referenceDistance(const QStringList& a, const QStringList& b)
{
    std::vector<std::vector<int>> d(static_cast<size_t>(a.size()) + 1,
                                    std::vector<int>(static_cast<size_t>(b.size()) + 1));
    for (size_t i = 0; i <= static_cast<size_t>(a.size()); ++i)
        d[i][0] = static_cast<int>(i);
    for (size_t j = 0; j <= static_cast<size_t>(b.size()); ++j)
        d[0][j] = static_cast<int>(j);
    for (size_t i = 1; i <= static_cast<size_t>(a.size()); ++i) {
        for (size_t j = 1; j <= static_cast<size_t>(b.size()); ++j) {
            const int same = a[static_cast<qsizetype>(i) - 1] == b[static_cast<qsizetype>(j) - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + same});
        }
    }
    return d.back().back();
}

TEST(MeaningGuardWordsTest, EditDistanceAgreesWithTheTableOnLongAndShortLists)
{
    // Lengths around the 64-token block edges, a small vocabulary so that
    // matches are frequent.
    quint32 seed = 12345;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (const int m : {1, 5, 63, 64, 65, 130, 200}) {
        for (const int n : {1, 7, 64, 66, 190}) {
            QStringList a;
            QStringList b;
            for (int i = 0; i < m; ++i)
                a << QString::number(next() % 6);
            for (int j = 0; j < n; ++j)
                b << QString::number(next() % 7);
            EXPECT_EQ(MeaningGuard::editDistance(a, b), referenceDistance(a, b)) << m << "x" << n;
        }
    }
    // Lists that share long beginnings and endings, as a cleaned text and
    // its transcript do, including ones whose shared ends overlap.
    const auto split = [](const QString& s) { return s.split(u' '); };
    const QStringList base = split(u"x y x y z x y x y x y z"_s);
    for (const QString& other :
         {u"x y x y z x y x y x y z"_s, u"x y x y z x y"_s, u"x y x y x y z"_s, u"x y x y z q x y x y x y z"_s,
          u"y x y z x y x y x y"_s, u"x y x y z x y x y x y z x y"_s, u"x x y z x y x y y z"_s, u"z"_s}) {
        const QStringList b = split(other);
        EXPECT_EQ(MeaningGuard::editDistance(base, b), referenceDistance(base, b)) << other.toStdString();
        EXPECT_EQ(MeaningGuard::editDistance(b, base), referenceDistance(b, base)) << other.toStdString();
    }
}
}
