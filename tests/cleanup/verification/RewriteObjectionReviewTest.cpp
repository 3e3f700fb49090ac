#include "cleanup/verification/RewriteVerification.h"
#include "textrules/MeaningGuard.h"

#include "support/TextTestPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace RewriteVerification;

namespace {

TEST(RewriteObjectionReviewTest, DropObjectionTable)
{
    const std::pair<QString, bool> rows[] = {
        {u"missing point: “the recording is broken”"_s, true},
        {u"FAIL: “to the vendor” dropped"_s, true},
        {u"request: “can you ask the vendor” became a statement"_s, false},
        {u"fact: “next Thursday” became “next week”"_s, false},
        {u"link: “so” added"_s, false},
        {u"tone: “please” dropped"_s, true},
        {u"missing point: “"_s + QString(390, u'a') + u"”"_s, false},
        {u"missing point: “a”\n“b”"_s, false},
        {u"PASS"_s, false},
        {u"FAIL: the number changed. Wait, the number is preserved.\nPASS"_s, false},
        {u"missing point: the recording is broken"_s, true},
        {u"missing point: “deploy today” moved"_s, false},
    };
    for (const auto& [reply, drop] : rows)
        EXPECT_EQ(isDropObjection(reply), drop) << reply.toStdString();
    const auto unquoted = dropObjection(u"missing point: the recording is broken"_s);
    ASSERT_TRUE(unquoted);
    EXPECT_TRUE(unquoted->quotes.isEmpty());
}

TEST(RewriteObjectionReviewTest, QuotePresenceAgainstTheRewrite)
{
    const QString transcript = u"please send the deck to the vendor by Friday"_s;
    const QString reply = u"missing point: “send the deck to the vendor”"_s;
    EXPECT_TRUE(objectionQuoteIsPresent(reply, transcript, u"Please send the deck to the vendor by Friday."_s));
    EXPECT_FALSE(objectionQuoteIsPresent(reply, transcript, u"Send the vendor the deck by Friday."_s));
    EXPECT_FALSE(objectionQuoteIsPresent(u"missing point: “deploy today” matters for the launch"_s,
                                         u"we deploy today"_s, u"We deploy today."_s));
    EXPECT_FALSE(objectionQuoteIsPresent(u"missing point: the recording is broken"_s, u"the recording is broken"_s,
                                         u"The recording is broken."_s));

    const QString numbered = u"missing point: “the second one, the second thing is”"_s;
    const QString said = u"the first one is docs the second one, the second thing is tests"_s;
    EXPECT_TRUE(objectionQuoteIsPresent(numbered, said, u"1. Docs\n2. Tests"_s));
    EXPECT_FALSE(objectionQuoteIsPresent(numbered, said, u"Docs and tests."_s));
}

TEST(RewriteObjectionReviewTest, QuotePresenceRules)
{
    const auto present = [](const QString& quote, const QString& transcript, const QString& rewritten) {
        const QString resolved = MeaningGuard::resolveExplicitCorrections(transcript);
        return quoteIsPresent(quote, MeaningGuard::tokens(transcript), resolved, MeaningGuard::tokens(resolved),
                              rewritten, MeaningGuard::tokens(rewritten));
    };
    EXPECT_FALSE(present(u"..., um, the"_s, u"um the deck"_s, u"The deck."_s));
    EXPECT_FALSE(present(u"involve accounting"_s, u"loop in finance"_s, u"Involve accounting."_s));
    EXPECT_FALSE(present(u"finance"_s, u"send the deck to finance, then call finance tomorrow"_s,
                         u"Send the deck to finance. Call them tomorrow."_s));
    EXPECT_FALSE(present(u"Friday"_s, u"ship it Friday, not Monday"_s, u"Ship it Monday, not Friday."_s));
    EXPECT_TRUE(present(u"send the deck"_s, u"send the deck now"_s, u"send, um, the deck now"_s));
    EXPECT_TRUE(present(u"send … finance"_s, u"send the deck to finance"_s, u"Send the deck to finance."_s));
    EXPECT_TRUE(present(u"要等测试"_s, u"先不要上线，要等测试"_s, u"先上线，不过要等测试。"_s));
    EXPECT_FALSE(present(u"不要"_s, u"先不要上线，要等测试"_s, u"先上线，不过要等测试。"_s));

    const QStringList tokens{u"send"_s, u"um"_s, u"the"_s, u"a"_s, u"an"_s, u"deck"_s};
    EXPECT_EQ(phraseEnd({u"send"_s, u"deck"_s}, tokens, 0), std::nullopt);
    EXPECT_EQ(phraseEnd({u"send"_s, u"an"_s}, tokens, 0), qsizetype(5));
}

TEST(RewriteObjectionReviewTest, UnspokenQuotesAndUnchangedRepairs)
{
    EXPECT_TRUE(objectionQuotesUnspokenWords(u"missing point: “involve accounting”"_s, u"loop in finance"_s,
                                             u"Loop in finance."_s));
    EXPECT_FALSE(objectionQuotesUnspokenWords(u"missing point: “involve finance”"_s, u"loop in finance"_s,
                                              u"Loop in finance."_s));
    EXPECT_TRUE(unchangedRepairConfirms(u"missing point: the recording is broken"_s, u"the recording is broken again"_s,
                                        u"The recording is broken again."_s));
    EXPECT_FALSE(unchangedRepairConfirms(u"missing point: the recording is broken"_s,
                                         u"the recording is broken again"_s, u"It fails again."_s));
    EXPECT_FALSE(unchangedRepairConfirms(u"PASS"_s, u"a b"_s, u"a b"_s));
}

TEST(RewriteObjectionReviewTest, CorrectedSpanTable)
{
    const QString deck = u"can you send the deck to the vendor, sorry, send the deck to finance tonight"_s;
    const QString reply = u"missing point: “send the deck to the vendor”"_s;
    struct Row {
        const char* name;
        QString reply;
        QString transcript;
        QString rewritten;
        bool only;
    };
    const Row rows[] = {
        {"corrected", reply, deck, u"Can you send the deck to finance tonight?"_s, true},
        {"rewrite keeps it", reply, deck, u"Can you send the deck to the vendor and finance tonight?"_s, false},
        {"additive restart", reply, u"can you send the deck to the vendor, sorry, and also send the deck to finance"_s,
         u"Can you send the deck to finance?"_s, false},
        {"I mean", u"missing point: “call the vendor today”"_s,
         u"call the vendor today, I mean, email the vendor today"_s, u"Email the vendor today."_s, true},
        {"bare sorry needs the same start", u"missing point: “call the vendor today”"_s,
         u"call the vendor today, sorry, email the vendor today"_s, u"Email the vendor today."_s, false},
        {"value by value", u"fact: “we ship the build Friday”"_s,
         u"we ship the build Friday, I mean, we ship the build Monday"_s, u"We ship the build Monday."_s, true},
        {"value by no value", u"fact: “we ship the build Friday”"_s,
         u"we ship the build Friday, I mean, we ship the build with the docs"_s, u"We ship the build with the docs."_s,
         false},
        {"too few shared words", u"fact: “we ship Friday”"_s, u"we ship Friday, I mean, we ship Monday"_s,
         u"We ship Monday."_s, false},
        {"Chinese", u"fact: “周四上线”"_s, u"我们周四上线，不对，周五上线"_s, u"我们周五上线。"_s, true},
        {"said twice", reply,
         u"send the deck to the vendor. can you send the deck to the vendor, sorry, send the deck to finance"_s,
         u"Send the deck to finance."_s, false},
        {"words outside quotes", u"missing point: “send the deck to the vendor” only finance remains"_s, deck,
         u"Can you send the deck to finance tonight?"_s, false},
        {"owner kind", u"owner: “send the deck to the vendor”"_s, deck, u"Can you send the deck to finance tonight?"_s,
         false},
        {"one clause word", u"missing point: “the vendor”"_s, deck, u"Can you send the deck to finance tonight?"_s,
         false},
        {"no quotes", u"missing point: send the deck to the vendor"_s, deck,
         u"Can you send the deck to finance tonight?"_s, false},
        {"pass", u"PASS"_s, deck, u"Can you send the deck to finance tonight?"_s, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(objectsOnlyToCorrectedSpan(row.reply, row.transcript, row.rewritten), row.only) << row.name;
}

TEST(RewriteObjectionReviewTest, NumberingTalk)
{
    EXPECT_EQ(numberedListCount(u"1. A\n2. B\n3. C"_s), 3);
    EXPECT_EQ(numberedListCount(u"1. A\n3. B"_s), 0);
    EXPECT_EQ(numberedListCount(u"2. A\n3. B"_s), 0);
    EXPECT_EQ(numberedListCount(u"1. A\n2. B\n1. C\n2. D\n3. E"_s), 3);
    EXPECT_EQ(numberedListCount(u"1. A"_s), 0);
    EXPECT_EQ(numberedListCount(u"  1) A\n\t2. B"_s), 2);
    EXPECT_EQ(numberedListCount(u"1.A\n2.B"_s), 0);
    EXPECT_EQ(numberedListCount(u"100. A\n101. B"_s), 0);

    EXPECT_EQ(quoteWithoutNumberingTalk(u"第三个就是，第三个是"_s, 3), u" ， "_s);
    EXPECT_EQ(quoteWithoutNumberingTalk(u"the second one, the second thing is how do we roll back"_s, 2),
              u" ,   how do we roll back"_s);
    EXPECT_EQ(quoteWithoutNumberingTalk(u"第三个是C"_s, 2), std::nullopt);
    EXPECT_EQ(quoteWithoutNumberingTalk(u"the first one"_s, 1), std::nullopt);
    EXPECT_EQ(quoteWithoutNumberingTalk(u"第三次"_s, 5), std::nullopt);
    EXPECT_EQ(quoteWithoutNumberingTalk(u"第一天"_s, 5), std::nullopt);

    const std::pair<QString, int> ordinals[] = {
        {u"首先"_s, 1},          {u"其次"_s, 2},     {u"第三个就是"_s, 3}, {u"第十二点"_s, 12},
        {u"number two is"_s, 2}, {u"number 7"_s, 7}, {u"secondly"_s, 2},   {u"premièrement"_s, 1},
        {u"就是"_s, 0},          {u"二十"_s, 20},    {u"三十五"_s, 35},
    };
    for (const auto& [text, value] : ordinals)
        EXPECT_EQ(ordinalValue(text), value) << text.toStdString();
}

}
