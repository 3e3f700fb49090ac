// Joins, endings, name shapes, sentence starts and capitals that mark names.
#include "learning/eligibility/CorrectionEligibility.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CorrectionEligibility;

TEST(CorrectionNames, Joins)
{
    const KnownWord none = [](const QString&) { return false; };
    const struct {
        QString old;
        QString revised;
        bool ambiguous;
    } cases[] = {
        {u"pie test"_s, u"pytest"_s, true},        {u"my sequel"_s, u"MySQL"_s, true},
        {u"Java Script"_s, u"JavaScript"_s, true}, {u"Lorvik, today"_s, u"Lorvicktoday"_s, true},
        {u"cube cuddle"_s, u"KubeCtl"_s, true},    {u"cube cuddle"_s, u"kubecuddl"_s, true},
        {u"cube cuddle"_s, u"kubectl"_s, false},   {u"data flow"_s, u"data flows"_s, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinIsAmbiguous(c.old, c.revised, none), c.ambiguous) << c.revised.toStdString();
    // A standalone word the spell checker knows is a piece like a retyped one.
    int asked = 0;
    const KnownWord knowsLantern = [&asked](const QString& word) { return ++asked, word == u"lantern"_s; };
    EXPECT_TRUE(joinIsAmbiguous(u"cube sudden"_s, u"kubelantern"_s, knowsLantern));
    EXPECT_FALSE(joinIsAmbiguous(u"cube sudden"_s, u"kubelantern"_s, none));
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(isProperSubsequence({u"a"_s, u"c"_s}, {u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_TRUE(isProperSubsequence({}, {u"a"_s}));
    EXPECT_FALSE(isProperSubsequence({u"a"_s}, {u"a"_s}));
}

TEST(CorrectionNames, Endings)
{
    const struct {
        QString word;
        QString stem;
        QString ending;
    } splits[] = {
        {u"it's"_s, u"it"_s, u"'s"_s}, {u"we’ll"_s, u"we"_s, u"'ll"_s},       {u"Lorvik’S"_s, u"Lorvik"_s, u"'s"_s},
        {u"'d"_s, u"'d"_s, QString()}, {u"Lorvik"_s, u"Lorvik"_s, QString()},
    };
    for (const auto& c : splits) {
        const Ending split = splitEnding(c.word);
        EXPECT_EQ(split.stem, c.stem) << c.word.toStdString();
        EXPECT_EQ(split.ending, c.ending) << c.word.toStdString();
    }
    EXPECT_EQ(withoutPossessive(u"Lorvik’s"_s), u"Lorvik"_s);
    EXPECT_TRUE(hasElision(u"qu’il"_s));
    EXPECT_TRUE(hasElision(u"dell'arte"_s));
    EXPECT_FALSE(hasElision(u"don't"_s));

    auto ambiguous = [](const QString& old, const QString& revised) {
        const Ending o = splitEnding(old);
        const Ending n = splitEnding(revised);
        return endingIsAmbiguous(old, revised, o.stem, o.ending, n.stem, n.ending);
    };
    EXPECT_TRUE(ambiguous(u"l'ami"_s, u"l'amie"_s));
    EXPECT_TRUE(ambiguous(u"Lorvik"_s, u"Lorviks"_s));
    EXPECT_TRUE(ambiguous(u"boss"_s, u"bosses"_s));
    EXPECT_FALSE(ambiguous(u"Lorvik"_s, u"Lorviss"_s));
    EXPECT_FALSE(ambiguous(u"Lorvik"_s, u"Lorvik's"_s));
    EXPECT_TRUE(ambiguous(u"Lorviks"_s, u"Lorvik's"_s));
}

TEST(CorrectionNames, NameShapesAndLookalikes)
{
    for (const QString& word : {u"McKay"_s, u"O'Rel"_s, u"Vel-Tora"_s, u"Lorvik"_s})
        EXPECT_TRUE(isNameShaped(word)) << word.toStdString();
    for (const QString& word : {u"LORVIK"_s, u"Lorvik2"_s, u"lorvik"_s, u"Lorvik Tamsen"_s})
        EXPECT_FALSE(isNameShaped(word)) << word.toStdString();
    EXPECT_TRUE(similarNames(u"Varn"_s, u"Verk"_s));
    EXPECT_FALSE(similarNames(u"Varn"_s, u"Vosk"_s));
    EXPECT_FALSE(similarNames(u"Varno"_s, u"Vark"_s));
    EXPECT_FALSE(similarNames(u"Varno"_s, u"Var"_s));
    EXPECT_TRUE(similarNames(u"Jelan"_s, u"Zhelan"_s));
    EXPECT_TRUE(isPinyin(u"zhelan"_s));
    EXPECT_FALSE(isPinyin(u"lorvik"_s));
    EXPECT_TRUE(firstSounds(u"Zhelan"_s).contains(u'J'));
}

TEST(CorrectionNames, SentenceStartsAndNameCapitals)
{
    const struct {
        QString text;
        int offset;
        bool starts;
    } starts[] = {
        {u"Hello"_s, 0, true},          {u"done. then"_s, 6, true},   {u"Items:\n- Milk"_s, 9, true},
        {u"Really?\" Then"_s, 9, true}, {u"ask Lorvick"_s, 4, false}, {u"Agenda: Planning"_s, 8, false},
    };
    for (const auto& c : starts)
        EXPECT_EQ(startsSentence(c.text, c.offset), c.starts) << c.text.toStdString();

    const struct {
        QString text;
        int offset;
        bool name;
    } capitals[] = {
        {u"Send it to Lorvick now."_s, 11, true},  {u"Lorvick will call."_s, 0, true},
        {u"Ask the Lanterna team."_s, 8, false},   {u"Agenda: Planning."_s, 8, false},
        {u"Subject: Weekly Update."_s, 16, false}, {u"Send it to Lorvik Tamsen today."_s, 18, true},
        {u"He said (Lorvick"_s, 9, false},         {u"Lorvik Tamsen will call"_s, 7, true},
    };
    for (const auto& c : capitals)
        EXPECT_EQ(capitalMarksName(c.text, c.offset), c.name) << c.text.toStdString();
}
