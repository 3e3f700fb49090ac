// Han, Kana and Hangul, romanisation, and the widening of a corrected Han
// character to the name it belongs to. Word ranges are given explicitly so
// the rules are tested apart from the segmenter; one case runs ICU's.
#include "learning/cjk/CJKCorrection.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CJKCorrection;
using CorrectionEligibility::Reason;

namespace {
std::set<CharRange> all(const std::vector<CharRange>& ranges)
{
    return {ranges.begin(), ranges.end()};
}
}

TEST(CJKCorrection, CharacterClassesAndRomanisation)
{
    EXPECT_TRUE(isHan(u"王"_s));
    EXPECT_FALSE(isHan(u"の"_s));
    EXPECT_FALSE(isHan(u"カ"_s));
    EXPECT_FALSE(isHan(u"ｶ"_s));
    EXPECT_FALSE(isHan(u"한"_s));
    EXPECT_TRUE(isKana(u"\uFF66"_s));
    EXPECT_TRUE(isHangul(u"\u3131"_s));
    EXPECT_EQ(romanized(u"反应"_s), u"fanying"_s);
    EXPECT_EQ(romanized(u"反映"_s), u"fanying"_s);
    EXPECT_FALSE(romanized(u"한국"_s).isEmpty());
}

TEST(CJKCorrection, HanTerms)
{
    // 请 | 联系 | surname | given name
    const std::vector<CharRange> name{{0, 1}, {1, 3}, {3, 4}, {4, 6}};
    const struct {
        const char* what;
        QString original;
        QString revised;
        int start, oldEnd, newEnd;
        std::vector<CharRange> tokens;
        std::set<CharRange> nouns;
        HanTerm expected;
    } cases[] = {
        {"surname fixed, given name follows", u"请联系张小明"_s, u"请联系章小明"_s, 3, 4, 4, name, all(name),
         HanTerm::accepted(u"章小明"_s)},
        {"one-character given name widens left",
         u"请联系王明"_s,
         u"请联系王名"_s,
         4,
         5,
         5,
         {{0, 1}, {1, 3}, {3, 4}, {4, 5}},
         all({{3, 4}, {4, 5}}),
         HanTerm::accepted(u"王名"_s)},
        {"inside a given name", u"请联系张小明"_s, u"请联系张晓明"_s, 4, 5, 5, name, all(name),
         HanTerm::accepted(u"张晓明"_s)},
        {"sound changes", u"请联系张小明"_s, u"请联系李小明"_s, 3, 4, 4, name, all(name),
         HanTerm::rejected(Reason::cjkSpan)},
        {"given name not a noun", u"请联系张小明"_s, u"请联系章小明"_s, 3, 4, 4, name, all({{3, 4}}),
         HanTerm::rejected(Reason::notATerm)},
        {"whole name one word",
         u"请联系张小明"_s,
         u"请联系章小明"_s,
         3,
         4,
         4,
         {{0, 1}, {1, 3}, {3, 6}},
         all({{3, 6}}),
         HanTerm::rejected(Reason::commonWord)},
        {"ordinary words",
         u"请大家及时反应问题"_s,
         u"请大家及时反映问题"_s,
         6,
         7,
         7,
         {{0, 1}, {1, 3}, {3, 5}, {5, 7}, {7, 9}},
         {},
         HanTerm::rejected(Reason::commonWord)},
        {"split word never widens into the next",
         u"反应问题"_s,
         u"反映问题"_s,
         1,
         2,
         2,
         {{0, 1}, {1, 2}, {2, 4}},
         {},
         HanTerm::rejected(Reason::cjkSpan)},
        {"function character",
         u"慢慢的走"_s,
         u"慢慢地走"_s,
         2,
         3,
         3,
         {{0, 2}, {2, 3}, {3, 4}},
         {},
         HanTerm::rejected(Reason::cjkSpan)},
        {"two words without a surname",
         u"明天添气"_s,
         u"明天天器"_s,
         2,
         4,
         4,
         {{0, 2}, {2, 3}, {3, 4}},
         {},
         HanTerm::rejected(Reason::notATerm)},
        {"single character next to no surname",
         u"明天天气"_s,
         u"明天天器"_s,
         3,
         4,
         4,
         {{0, 2}, {2, 3}, {3, 4}},
         {},
         HanTerm::rejected(Reason::cjkSpan)},
        {"five characters",
         u"联系张小明明"_s,
         u"联系章小明明"_s,
         2,
         3,
         3,
         {{0, 1}, {1, 6}},
         {},
         HanTerm::rejected(Reason::cjkSpan)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HanTerm result = hanTerm(c.original, c.revised, c.start, c.oldEnd, c.newEnd, c.tokens, c.tokens, c.nouns);
        EXPECT_EQ(result, c.expected) << (result.term ? result.term->toStdString()
                                                      : CorrectionEligibility::rawValue(result.reason).toStdString());
    }
}

TEST(CJKCorrection, SegmentsChineseIntoWords)
{
    const std::vector<CharRange> words = wordRanges(u"请大家及时反映问题。"_s);
    EXPECT_NE(std::find(words.begin(), words.end(), CharRange{5, 7}), words.end());
    EXPECT_EQ(words.back().end, 9); // the full stop is no word
    EXPECT_TRUE(nounRanges(u"问题"_s).count(CharRange{0, 2}));
}
