// Hostile and unusual input through every rule: no crash, no characters lost
// outside the rules' own edits, literals restored exactly.
#include "cleanup/rules/CleanupPolicy.h"
#include "cleanup/rules/LocalCleanup.h"
#include "product/Replacements.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/ListPunctuation.h"
#include "textrules/MeaningGuard.h"
#include "textrules/MixedLanguageGuard.h"
#include "textrules/NearVerbatim.h"
#include "textrules/SignOffPunctuation.h"
#include "textrules/SpokenNumbers.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
QStringList badInputs()
{
    QString loneSurrogates;
    loneSurrogates += u"start "_s;
    loneSurrogates += QChar(0xD800);
    loneSurrogates += u" middle "_s;
    loneSurrogates += QChar(0xDC00);
    loneSurrogates += u" end"_s;
    return {
        QString(),
        QString(100000, u'a'),
        u"!!! ??? ... ,,, ;;; ::: --- ()[]{}"_s,
        loneSurrogates,
        u"cafe\u0301 na\u0308ive a\u0301\u0302\u0303\u0304 test"_s,
        u"שלום עולם, مرحبا بالعالم. ok"_s,
        u"我们明天上午十点在会议室开会讨论新产品的发布计划然后下午写文档"_s,
        u"👩‍👩‍👧‍👦 🇫🇷 👍🏽 family flag thumbs ❤️"_s,
        u"say XQLITERAL0QX and XQEMAILDEADBEEF0QX with v1.2 and a@b.io"_s,
        u"a+b(c \\ [x] $1 \\1 (?i) .* ^$"_s,
    };
}

qsizetype visibleCharacters(const QString& text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
}

TEST(BadInputTest, EveryRuleSurvivesHostileText)
{
    const QList<Replacement> rules{{u"1"_s, u"a+b(c"_s, u"ABC"_s}, {u"2"_s, u"\\"_s, u"backslash"_s}};
    for (const QString& text : badInputs()) {
        SCOPED_TRACE(text.left(60).toStdString());
        const QString light = LocalCleanup::light(text, true);
        LocalCleanup::fullRewriteFallback(text, true, AppCategory::email, QStringList{u"en"_s});
        const QString normalized = LocalCleanup::normalize(text, false);
        LocalCleanup::presentation(text, true);
        LocalCleanup::finalQuotes(text, text, AppCategory::chat);
        LocalCleanup::isEmptyOrHesitationOnly(text, std::nullopt);
        LocalCleanup::isShort(text);
        LocalCleanup::looksFrench(text);
        DictationPunctuation::normalizeChinese(text);
        DictationPunctuation::literalDifferences(text, light);
        EXPECT_TRUE(DictationPunctuation::preservesLiterals(text, light));
        MeaningGuard::evaluate(text, light, 0.35, rules);
        MeaningGuard::keepsContentWords(text, light);
        MeaningGuard::resolveExplicitCorrections(text);
        NearVerbatim::matches(text, light);
        MixedLanguageGuard::preservesEnglishWords(text, light);
        MixedLanguageGuard::addedHan(text, light);
        CleanupPolicy::decide(text, true, true);
        CleanupPolicy::hasWorkTicToReview(text);
        CleanupPolicy::tokenEstimate(text);
        SpokenNumbers::comparisonForm(text);
        ListPunctuation::apply(text);
        SignOffPunctuation::apply(text);
        Replacements::apply(rules, text);
        // Spacing rules may merge white space, never drop a visible character.
        EXPECT_EQ(visibleCharacters(normalized), visibleCharacters(text));
    }
}

TEST(BadInputTest, PatternBreakingReplacementsMatchAsWritten)
{
    const QList<Replacement> rules{
        {u"1"_s, u"a+b(c"_s, u"ABC"_s}, {u"2"_s, u"\\"_s, u"backslash"_s}, {u"3"_s, u"$1"_s, u"dollar one"_s}};
    EXPECT_EQ(Replacements::apply(rules, u"use a+b(c and \\ and $1 but not xa+b(c"_s),
              u"use ABC and backslash and dollar one but not xa+b(c"_s);
    EXPECT_EQ(Replacements::pendingSpokenForms(rules, u"only \\ here"_s), (QSet<QString>{u"\\"_s}));
}

TEST(BadInputTest, PlaceholderLookalikesInTheTranscriptSurvive)
{
    const QString text = u"type XQLITERAL0QX then v1.2.3 then XQLITERAL1QX"_s;
    const QString out = DictationPunctuation::preservingLiterals(text, [](const QString& t) { return t; });
    EXPECT_EQ(out, text);
    EXPECT_EQ(LocalCleanup::light(text, true), u"Type XQLITERAL0QX then v1.2.3 then XQLITERAL1QX"_s);
}
}
