// Where the growing stable transcript may be cut for early cleanup: a cut
// must never separate a sentence from what leans on it or corrects it.
#include "cleanup/early/EarlyCleanupPlanner.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Two long sentences, so that together they pass the block minimum.
const QString longFirst = u"The quarterly report covers revenue growth across every region we serve, including the "
                          u"new offices in the north and the smaller teams that joined us during the spring. "_s;
const QString longSecond = u"The finance team reviewed each figure twice before the numbers went out to the board "
                           u"for approval last month. "_s;
}

TEST(EarlyCleanupPlannerTest, NextBlockCutsOnlyWhereTheRestStandsOnItsOwn)
{
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> block;
    };
    const QString third = u"We expect questions about the marketing budget next week."_s;
    const Case cases[] = {
        {"short sentences never reach the minimum", u"Short one. Short two. Short three. Short four."_s, {}},
        {"the newest sentence is held back", longFirst + longSecond.trimmed(), {}},
        {"two long sentences then an independent one", longFirst + longSecond + third, longFirst + longSecond},
        {"a correction after the only cut", longFirst + longSecond + u"Actually, make that two seconds."_s, {}},
        {"a lower-case continuation", longFirst + longSecond + u"and then home."_s, {}},
        {"a list step leans on the text before", longFirst + longSecond + u"Second, rerun the export."_s, {}},
        {"because explains the sentence before", longFirst + longSecond + u"Because the board asked."_s, {}},
        {"a dangling last word is no finished sentence",
         longFirst + u"Query times on the dashboard dropped a lot for the. "_s + third,
         {}},
        {"a spoken enumeration waits for release",
         longFirst + u"First we update the index on every reporting table tonight. Second we rerun the export job. "_s
             + third,
         {}},
        {"no block past the maximum", QString(u"Word "_s.repeated(380) + u"end. "_s).repeated(2) + third, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EarlyCleanupPlanner::nextBlock(c.text), c.block) << c.name;
}

TEST(EarlyCleanupPlannerTest, ChineseSentencesFormBlocksByCharacterCount)
{
    const QString sentence = u"我们今天讨论了新的计划并且决定下周开始执行所有的步骤。"_s; // 27 characters
    QString text;
    for (int i = 0; i < 10; ++i)
        text += sentence;
    const auto block = EarlyCleanupPlanner::nextBlock(text);
    ASSERT_TRUE(block);
    EXPECT_TRUE(text.startsWith(*block));
    EXPECT_EQ(block->size(), sentence.size() * 9); // all but the newest sentence
}

TEST(EarlyCleanupPlannerTest, RemainderIgnoresWhitespaceButNotWords)
{
    struct Case {
        const char* name;
        QString text;
        QString prefix;
        std::optional<QString> remainder;
    };
    const Case cases[] = {
        {"plain", u"A b. C d. E f."_s, u"A b. C d. "_s, u"E f."_s},
        {"other spacing", u"A b. C d. E f."_s, u"A  b.\nC d."_s, u"E f."_s},
        {"empty prefix keeps the text", u"  A b. "_s, QString(), u"  A b. "_s},
        {"whole text", u"A b. C d."_s, u"A b.  C d. "_s, QString()},
        {"changed word", u"A b. C d. E f."_s, u"A x. "_s, std::nullopt},
        {"prefix ends inside a word", u"A bc. E f."_s, u"A b"_s, std::nullopt},
        {"trailing space stays", u"A b. C d. "_s, u"A b."_s, u"C d. "_s},
        {"Chinese without spaces", u"我们开会。讨论计划。然后吃饭。"_s, u"我们开会。讨论计划。"_s, u"然后吃饭。"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EarlyCleanupPlanner::remainder(c.text, c.prefix), c.remainder) << c.name;
}

TEST(EarlyCleanupPlannerTest, SentenceTests)
{
    for (const auto& text : {u"I was thinking..."_s, u"I was thinking…"_s, u"We went to the."_s,
                             u"I just wanna see if he's committed"_s, u"   "_s})
        EXPECT_FALSE(EarlyCleanupPlanner::isCompleteSentence(text)) << text.toStdString();
    for (const auto& text : {u"Is it ready?"_s, u"我们明天见。"_s, u"He said \"done.\""_s, u"Fine."_s})
        EXPECT_TRUE(EarlyCleanupPlanner::isCompleteSentence(text)) << text.toStdString();

    for (const auto& text : {u"Is it re"_s, u"and then home."_s, u"In the morning."_s, u"Reporting cluster users."_s,
                             u"不对，改成周三。"_s, u"Or rather the blue one."_s, u"Sorting is fine."_s})
        EXPECT_FALSE(EarlyCleanupPlanner::startsIndependently(text)) << text.toStdString();
    for (const auto& text : {u"Is it ready?"_s, u"\"We are done.\""_s, u"In the morning, we left."_s,
                             u"Nothing changed."_s, u"Android builds pass."_s})
        EXPECT_TRUE(EarlyCleanupPlanner::startsIndependently(text)) << text.toStdString();

    EXPECT_TRUE(EarlyCleanupPlanner::isSafeBoundaryAfterBlock(u"And the export job runs tonight. It is fine. "_s,
                                                              u"We ship next week."_s));
    EXPECT_FALSE(
        EarlyCleanupPlanner::isSafeBoundaryAfterBlock(u"It is fine. We went to the. "_s, u"We ship next week."_s));
}

TEST(EarlyCleanupPlannerTest, CorrectionsButNotEmphasisReachBack)
{
    for (const auto& text : {u"I actually think the numbers look great. It's actually fine."_s, u"我们周二开会。"_s,
                             u"不错，我们周三开会。"_s})
        EXPECT_FALSE(EarlyCleanupPlanner::mayCorrectEarlierText(text)) << text.toStdString();
    for (const auto& text : {u"不，周三开会。"_s, u"Actually, make that Wednesday."_s,
                             u"We meet on Tuesday, actually Wednesday."_s, u"不对，改成周三。"_s})
        EXPECT_TRUE(EarlyCleanupPlanner::mayCorrectEarlierText(text)) << text.toStdString();
}
