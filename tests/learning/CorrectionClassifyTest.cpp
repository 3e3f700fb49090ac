// Both classifiers over the cases that tell a term from an ordinary edit.
#include "learning/eligibility/CorrectionEligibility.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CorrectionEligibility;

namespace {

struct Case {
    QString original;
    QString revised;
    Verdict expected;
};

Verdict term(const QString& text)
{
    return Verdict::eligible(text);
}

Verdict no(Reason reason)
{
    return Verdict::rejected(reason);
}

std::string describe(const Verdict& verdict)
{
    return verdict.term ? "eligible " + verdict.term->toStdString()
                        : "rejected " + rawValue(verdict.reason).toStdString();
}

// Ordinary English words in any letter case; none of the invented names.
bool knows(const QString& word)
{
    static const QSet<QString> words{u"today"_s, u"database"_s, u"achieve"_s, u"lantern"_s, u"tea"_s,   u"the"_s,
                                     u"data"_s,  u"base"_s,     u"deck"_s,    u"draft"_s,   u"send"_s,  u"share"_s,
                                     u"cat"_s,   u"car"_s,      u"there"_s,   u"their"_s,   u"slack"_s, u"planning"_s};
    return words.contains(word.toLower());
}

}

TEST(CorrectionClassify, RetypedWords)
{
    const QString longRun = u"Ping "_s + QString(32, u'x') + u" now."_s;
    const QString longNew = u"Ping "_s + QString(32, u'y') + u" "_s + QString(32, u'z') + u" now."_s;
    const Case cases[] = {
        {u"Please ping Lorvik before lunch."_s, u"Please ping Lorvick before lunch."_s, term(u"Lorvick"_s)},
        {u"Ask Velour about it."_s, u"Ask Vélour about it."_s, term(u"V\u00E9lour"_s)},
        {u"Ask Velour about it."_s, u"Ask Ve\u0301lour about it."_s, term(u"V\u00E9lour"_s)},
        {u"Ask V\u00E9lour about it."_s, u"Ask Ve\u0301lour about it."_s, no(Reason::unchanged)},
        {u"Ping Lorvik."_s, u"Ping Lorvik. Thanks"_s, no(Reason::continuation)},
        {u"Ping Lorvik."_s, u"Hi! Ping Lorvik."_s, no(Reason::continuation)},
        {u"same"_s, u"same"_s, no(Reason::unchanged)},
        {u"one two three four five"_s, u"uno dos tres cuatro five"_s, no(Reason::multiEdit)},
        {u"Ping Lorvik before lunch."_s, u"Ping Lorvik before lunch!"_s, no(Reason::punctuationOnly)},
        {u"Ping Lorvik before lunch."_s, u"Ping Lorvik  before lunch."_s, no(Reason::spacingOnly)},
        {u"First line. Second line."_s, u"First line.\nSecond line."_s, no(Reason::spacingOnly)},
        {u"Use the Data Flow tool."_s, u"Use the Data-Flow tool."_s, no(Reason::punctuationOnly)},
        {u"See you to day."_s, u"See you today."_s, no(Reason::spacingOnly)},
        {u"See you to day."_s, u"See you Today."_s, no(Reason::spacingOnly)},
        {u"Use data flow now."_s, u"Use DataFlow now."_s, term(u"DataFlow"_s)},
        {u"Use the m2 chip."_s, u"Use the M2 chip."_s, term(u"M2"_s)},
        {u"It costs 15 euros."_s, u"It costs 50 euros."_s, no(Reason::number)},
        {u"Try the gpt five model."_s, u"Try the GPT5 model."_s, no(Reason::number)},
        {u"Meet on Tuesday."_s, u"Meet on Wednesday."_s, no(Reason::date)},
        {u"We can ship Lorvik."_s, u"We cannot ship Lorvick."_s, no(Reason::negation)},
        {u"Mail Lorvik now."_s, u"Mail lorvik@example.com now."_s, no(Reason::literal)},
        {u"嗯，我们开始吧"_s, u"恩，我们开始吧"_s, no(Reason::cjk)},
        {u"Bonjour tout le monde."_s, u"Hello tout le monde."_s, no(Reason::translation)},
        {u"Ask Kelvo for the file."_s, u"Ask Kivo for the file."_s, no(Reason::notSimilar)},
        {u"Call Vask later."_s, u"Call Vosk later."_s, term(u"Vosk"_s)},
        {u"Then i will go."_s, u"Then I will go."_s, no(Reason::pronoun)},
        {u"It is done. then go."_s, u"It is done. Then go."_s, no(Reason::sentenceStart)},
        {u"done. github is up."_s, u"done. GitHub is up."_s, term(u"GitHub"_s)},
        {u"Post it in slack today."_s, u"Post it in Slack today."_s, no(Reason::commonWordCase)},
        {u"Ping the ui team."_s, u"Ping the UI team."_s, term(u"UI"_s)},
        {u"The cat is here."_s, u"The car is here."_s, no(Reason::commonWord)},
        {u"Ping vosk now."_s, u"Ping vosko now."_s, no(Reason::notATerm)},
        {longRun, longNew, no(Reason::multiEdit)},
    };
    for (const Case& c : cases) {
        const Verdict verdict = classify(c.original, c.revised);
        EXPECT_EQ(verdict, c.expected) << c.revised.toStdString() << ": " << describe(verdict);
    }
    // A term of exactly 64 UTF-16 units is accepted.
    const QString name = u"\u00C9"_s + QString(63, QChar(0xE9));
    const QString misheard = u"\u00C9"_s + QString(62, QChar(0xE9)) + QChar(0xE8);
    EXPECT_EQ(classify(u"Ping "_s + misheard + u" now."_s, u"Ping "_s + name + u" now."_s), term(name));
}

TEST(CorrectionClassify, HandCorrectionsLearnedWithoutAsking)
{
    const Case cases[] = {
        {u"Please ping Lorvik today."_s, u"Please ping Lorvick today."_s, term(u"Lorvick"_s)},
        {u"Run cube cuddle get pods."_s, u"Run kubectl get pods."_s, term(u"kubectl"_s)},
        {u"Run pie test again."_s, u"Run pytest again."_s, no(Reason::ambiguousJoin)},
        {u"Use the Java Script API."_s, u"Use the JavaScript API."_s, no(Reason::ambiguousJoin)},
        {u"Send it to Lorvik today."_s, u"Send it to Lorvicktoday."_s, no(Reason::ambiguousJoin)},
        {u"Open the data base now."_s, u"Open the database now."_s, no(Reason::spacingOnly)},
        {u"See you to day."_s, u"See you Today."_s, no(Reason::spacingOnly)},
        {u"Use veltora now."_s, u"Use Vel Tora now."_s, no(Reason::spacingOnly)},
        {u"Send it to Lorvik before lunch."_s, u"Send it to Lorvik J. before lunch."_s, no(Reason::wordAdded)},
        {u"Send it to Lorvik J. before lunch."_s, u"Send it to Lorvik before lunch."_s, no(Reason::wordRemoved)},
        {u"Ping Lorvik now."_s, u"Ping Lorvik's now."_s, no(Reason::wordAdded)},
        {u"Ping Lorvik's now."_s, u"Ping Lorvik now."_s, no(Reason::wordRemoved)},
        {u"Ping Lorvik now."_s, u"Ping Lorviks now."_s, no(Reason::inflection)},
        {u"Ping Lorvik now."_s, u"Ping Lorv Ika now."_s, no(Reason::multiWord)},
        {u"Send it to Lorvick today."_s, u"Send it to Lorvic today."_s, no(Reason::halfTyped)},
        {u"Send the deck now."_s, u"Send the draft now."_s, no(Reason::notSimilar)},
        {u"Send it now."_s, u"Share it now."_s, no(Reason::notSimilar)},
        {u"Their is a bug."_s, u"There is a bug."_s, no(Reason::sentenceStart)},
        {u"Post it in slack today."_s, u"Post it in Slack today."_s, no(Reason::commonWordCase)},
        {u"The cat is here."_s, u"The car is here."_s, no(Reason::commonWord)},
        {u"We acheive it."_s, u"We achieve it."_s, no(Reason::knownWord)},
        {u"Ping the lantern team."_s, u"Ping the Lanterna team."_s, no(Reason::knownWord)},
        {u"Then i will go."_s, u"Then I will go."_s, no(Reason::pronoun)},
        {u"Le chat dort."_s, u"Le cat dort."_s, no(Reason::translation)},
        {u"The dog sleeps."_s, u"The chien sleeps."_s, no(Reason::translation)},
        {u"We can ship it."_s, u"We can't ship it."_s, no(Reason::negation)},
        {u"Meet on Monday."_s, u"Meet on Tuesday."_s, no(Reason::date)},
        {u"Pay USD150 now."_s, u"Pay USD510 now."_s, no(Reason::number)},
        {u"会議に出ます"_s, u"会儀に出ます"_s, no(Reason::cjk)},
        {u"그렇게 되요"_s, u"그렇게 돼요"_s, no(Reason::cjk)},
        {u"请大家及时反应问题"_s, u"请大家及时反映问题"_s, no(Reason::commonWord)},
        {u"東京に行きます"_s, u"東経に行きます"_s, no(Reason::number)},
        {u"これは Lorvik です"_s, u"これは Lorvick です"_s, term(u"Lorvick"_s)},
        {u"Ping Lorvik now."_s, u"Ping Lorv;ick now."_s, no(Reason::invalidTerm)},
        {u"Ping Lorvik now."_s, u"Ping Lor;vik now."_s, no(Reason::punctuationOnly)},
        {u"Ping one two three four now."_s, u"Ping uno dos tres cuatro now."_s, no(Reason::multiEdit)},
        {u"Ping Lorvik."_s, u"Ping Lorvik. Thanks"_s, no(Reason::continuation)},
        {u"Ask V\u00E9lour about it."_s, u"Ask Ve\u0301lour about it."_s, no(Reason::unchanged)},
    };
    for (const Case& c : cases) {
        const Verdict verdict = classifyAutoAdd(c.original, c.revised, &knows);
        EXPECT_EQ(verdict, c.expected) << c.revised.toStdString() << ": " << describe(verdict);
    }
}

TEST(CorrectionClassify, SpellCheckIsAskedOnlyWhereARuleNeedsIt)
{
    QStringList asked;
    const KnownWord recording = [&asked](const QString& word) {
        asked.append(word);
        return false;
    };
    EXPECT_EQ(classifyAutoAdd(u"Ping Lorvik now."_s, u"Ping Lorvik now!"_s, recording).reason, Reason::punctuationOnly);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(classifyAutoAdd(u"Run cube cuddle get pods."_s, u"Run kubectl get pods."_s, recording),
              term(u"kubectl"_s));
    EXPECT_TRUE(asked.contains(u"kubectl"_s));
    // Without a spell check the word is judged by its shape alone.
    EXPECT_EQ(classifyAutoAdd(u"Please ping Lorvik today."_s, u"Please ping Lorvick today."_s, {}), term(u"Lorvick"_s));
}
