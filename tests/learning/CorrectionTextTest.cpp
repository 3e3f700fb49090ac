// The shared text helpers: tokens, the changed region, folding, distance,
// and the reasons' raw values.
#include "learning/eligibility/CorrectionEligibility.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CorrectionEligibility;

TEST(CorrectionText, Tokens)
{
    EXPECT_EQ(tokens(u"Node.js l'ami."_s), (QStringList{u"Node.js"_s, u"l'ami"_s}));
    EXPECT_EQ(tokens(u"请把github链接"_s), (QStringList{u"请"_s, u"把"_s, u"github"_s, u"链"_s, u"接"_s}));
    EXPECT_EQ(tokens(u"v1.2 end."_s), (QStringList{u"v1.2"_s, u"end"_s}));
}

TEST(CorrectionText, ChangedRegion)
{
    const struct {
        QString original;
        QString revised;
        Region expected;
    } cases[] = {
        {u"Ping Lorvik."_s, u"Ping Lorvik. Thanks"_s, {12, QString(), u" Thanks"_s, true}},
        {u"Ping Lorvik."_s, u"Hi! Ping Lorvik."_s, {0, u"Ping"_s, u"Hi! Ping"_s, true}},
        {u"Talk"_s, u"Talking"_s, {0, u"Talk"_s, u"Talking"_s, false}},
        {u"Please ping Lorvik today."_s, u"Please ping Lorvick today."_s, {12, u"Lorvik"_s, u"Lorvick"_s, false}},
        {u"x 👨‍👩‍👧 y"_s,
         u"x 👨‍👩‍👦 y"_s,
         {2, u"👨‍👩‍👧"_s, u"👨‍👩‍👦"_s, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revised.toStdString());
        const auto region = changedRegion(c.original, c.revised);
        ASSERT_TRUE(region);
        EXPECT_EQ(*region, c.expected) << region->old.toStdString() << " -> " << region->revised.toStdString();
    }
    EXPECT_FALSE(changedRegion(u"same"_s, u"same"_s));
}

TEST(CorrectionText, FoldingDistanceAndTrimming)
{
    EXPECT_EQ(folded(u"Vélour"_s), u"velour"_s);
    EXPECT_EQ(folded(u"VELOUR"_s), u"velour"_s);
    EXPECT_EQ(folded(u"Data Flow"_s), u"dataflow"_s);
    EXPECT_EQ(folded(u"ＡＢＣ"_s), u"abc"_s);
    EXPECT_EQ(levenshtein(u"ab"_s, u"ba"_s), 2);
    EXPECT_EQ(levenshtein(QString(), u"abc"_s), 3);
    EXPECT_EQ(levenshtein(u"kitten"_s, u"sitting"_s), 3);
    EXPECT_EQ(trimmedToWords(u"Lorvik,"_s), u"Lorvik"_s);
    EXPECT_EQ(trimmedToWords(u" 👍 "_s), QString());
    EXPECT_EQ(alphanumerics(u"Lor;vik 2"_s), u"Lorvik2"_s);
}

TEST(CorrectionText, ReasonsRoundTripTheirRawValues)
{
    QSet<QString> seen;
    for (int i = 0; i < reasonCount; ++i) {
        const QString raw = rawValue(Reason(i));
        EXPECT_EQ(reasonFromRaw(raw), Reason(i));
        seen.insert(raw);
    }
    EXPECT_EQ(seen.size(), reasonCount);
    EXPECT_EQ(rawValue(Reason::multiEdit), u"multi-edit"_s);
    EXPECT_EQ(rawValue(Reason::halfTyped), u"half-typed"_s);
    EXPECT_FALSE(reasonFromRaw(u"Unchanged"_s));
}
