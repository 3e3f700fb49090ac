// What a correction touches besides a term, and the shape of a word.
#include "learning/eligibility/CorrectionCommonWords.h"
#include "learning/eligibility/CorrectionEligibility.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CorrectionEligibility;

TEST(CorrectionPredicates, Literals)
{
    const std::pair<QString, bool> cases[] = {
        {u"me@example.com"_s, true},
        {u"see https://x"_s, true},
        {u"WWW.thing"_s, true},
        {u"abcdéfghijklmnopqrs1"_s, true}, // 20 characters, letters and a digit
        {u"abcdéfghijklmnopqr1"_s, false}, // 19, and no ASCII run of 16
        {u"abcdefghijklmnopqr1"_s, true}, // 19, but one long ASCII run of two classes
        {u"Code8ab7"_s, true},
        {u"Interoperability"_s, true},
        {u"interoperabilities"_s, false},
        {u"snake_case_identifier"_s, true},
        {u"sk-abc"_s, true},
        {u"Lorvik"_s, false},
    };
    for (const auto& [text, literal] : cases)
        EXPECT_EQ(isLiteral(text), literal) << text.toStdString();
}

TEST(CorrectionPredicates, NumbersDatesNegations)
{
    EXPECT_TRUE(changesNumbers(u"Phase II"_s, u"Phase III"_s));
    EXPECT_TRUE(changesNumbers(u"Bring 2 chairs"_s, u"Bring two chairs"_s));
    EXPECT_TRUE(changesNumbers(u"deux"_s, u"trois"_s));
    EXPECT_FALSE(changesNumbers(u"Mix"_s, u"MIX"_s));
    EXPECT_FALSE(changesNumbers(u"Mix"_s, u"Max"_s));
    EXPECT_FALSE(changesNumbers(u"i"_s, u"I"_s));
    EXPECT_EQ(digitRuns(u"USD150 and 2"_s), (QStringList{u"150"_s, u"2"_s}));

    EXPECT_TRUE(mentionsDate(u"Due Tues please."_s));
    EXPECT_TRUE(mentionsDate(u"On se voit lundi."_s));
    EXPECT_TRUE(mentionsDate(u"You may go"_s));
    EXPECT_TRUE(mentionsDate(u"星期天"_s));
    EXPECT_TRUE(mentionsDate(u"十二月"_s));
    EXPECT_FALSE(mentionsDate(u"Ping Lorvik"_s));
    EXPECT_TRUE(chineseDateOverlaps(u"星期一见"_s, 2, 1));
    EXPECT_TRUE(chineseDateOverlaps(u"星期一见"_s, 2, 0));
    EXPECT_FALSE(chineseDateOverlaps(u"星期一见"_s, 3, 0));

    EXPECT_EQ(negations(u"We can't go"_s), QStringList{u"can't"_s});
    EXPECT_EQ(negations(u"Il ne vient pas"_s), (QStringList{u"ne"_s, u"pas"_s}));
    EXPECT_EQ(negations(u"Don’t n'est"_s), (QStringList{u"don't"_s, u"n'est"_s}));
}

TEST(CorrectionPredicates, ScriptsTranslationsAndShapes)
{
    EXPECT_EQ(script(u"Москва"_s), Script::cyrillic);
    EXPECT_EQ(script(u"Lorvik"_s), Script::latin);
    EXPECT_EQ(script(u"123"_s), Script::none);
    EXPECT_EQ(script(u"東京"_s), Script::cjk);
    EXPECT_EQ(script(u"ไทย"_s), Script::other);
    EXPECT_TRUE(isTranslationPair(u"chat"_s, u"cat"_s));
    EXPECT_TRUE(isTranslationPair(u"dog"_s, u"chien"_s));
    EXPECT_FALSE(isTranslationPair(u"Chat"_s, u"chat"_s));
    EXPECT_FALSE(isTranslationPair(u"le chat"_s, u"the cat"_s));

    for (const QString& word : {u"GitHub"_s, u"iPhone"_s, u"SRE"_s})
        EXPECT_TRUE(hasInternalCapital(word)) << word.toStdString();
    for (const QString& word : {u"Lorvik"_s, u"1Password"_s})
        EXPECT_FALSE(hasInternalCapital(word)) << word.toStdString();
    EXPECT_TRUE(isCamelCase(u"DataFlow"_s));
    EXPECT_FALSE(isCamelCase(u"SRE"_s));
    EXPECT_TRUE(isAcronym(u"UI"_s));
    EXPECT_FALSE(isAcronym(u"I"_s));
    EXPECT_TRUE(looksLikeClassicTerm(u"m2x"_s));
    EXPECT_FALSE(looksLikeClassicTerm(u"vosko"_s));
}

TEST(CorrectionCommonWords, ListsAndLookup)
{
    EXPECT_EQ(CorrectionCommonWords::english().size(), 1506);
    EXPECT_EQ(CorrectionCommonWords::french().size(), 393);
    for (const QString& word : {u"car"_s, u"son"_s, u"test"_s, u"an"_s}) {
        EXPECT_TRUE(CorrectionCommonWords::english().contains(word));
        EXPECT_TRUE(CorrectionCommonWords::french().contains(word));
    }
    EXPECT_FALSE(CorrectionCommonWords::english().contains(u"chat"_s));
    EXPECT_FALSE(CorrectionCommonWords::french().contains(u"cat"_s));
    for (const QString& word : {u"aujourd’hui"_s, u"peut-être"_s, u"petit-déjeuner"_s, u"I'm"_s, u"I’m"_s, u"Slack"_s,
                                u"DON’T"_s, u"école"_s})
        EXPECT_TRUE(isCommonWord(word)) << word.toStdString();
    for (const QString& word : {u"im"_s, u"slack."_s, u"Slacks"_s, u"ecole"_s, QString(), u"database"_s})
        EXPECT_FALSE(isCommonWord(word)) << word.toStdString();
}
