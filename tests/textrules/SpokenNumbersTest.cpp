#include "textrules/SpokenNumbers.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
TEST(SpokenNumbersTest, ValuesTable)
{
    const std::vector<std::tuple<QString, bool, QStringList>> cases{
        {u"one hundred and five, twenty-five, a thousand, one"_s, false, {u"105"_s, u"25"_s, u"1000"_s}},
        {u"one two three"_s, true, {u"1"_s, u"2"_s, u"3"_s}},
        {u"one two three"_s, false, {}},
        {u"two thousand five hundred"_s, false, {u"2500"_s}},
        {u"twenty one and twenty-one"_s, false, {u"21"_s, u"21"_s}},
        {u"twenty, one"_s, true, {u"20"_s, u"1"_s}},
        {u"nineteen ninety"_s, false, {u"19"_s, u"90"_s}},
        {u"nineteen hundred"_s, false, {u"1900"_s}},
        {u"one million two hundred thousand"_s, false, {u"1200000"_s}},
        {u"one thousand two thousand"_s, false, {u"1002"_s, u"1000"_s}},
        {u"one's ten's it's"_s, true, {}},
        // Number words in any case; nine letters is the longest, and words
        // outside ASCII are never number words (the Kelvin sign lowers to
        // "k", which no number word holds).
        {u"Twenty-One HUNDRED AND Five"_s, false, {u"2105"_s}},
        {u"SEVENTEEN seventeens"_s, false, {u"17"_s}},
        {u"plutôt Thirty-Two, \uFF54\uFF45\uFF4E \u212Aen ten"_s, true, {u"32"_s, u"10"_s}},
    };
    for (const auto& [text, small, expected] : cases)
        EXPECT_EQ(SpokenNumbers::values(text, small), expected) << text.toStdString();
}

TEST(SpokenNumbersTest, APhraseWhoseValueDoesNotFitIsNoNumber)
{
    const auto repeated = [](int times) {
        QStringList words;
        for (int i = 0; i < times; ++i)
            words << u"ninety nine hundred"_s;
        return words.join(u' ');
    };
    EXPECT_EQ(SpokenNumbers::values(repeated(8), false), QStringList{u"999999999999999900"_s});
    EXPECT_TRUE(SpokenNumbers::phrases(repeated(9)).empty());
    EXPECT_EQ(SpokenNumbers::comparisonForm(repeated(9)), repeated(9));
    // Words after the overflowing phrase are read afresh.
    EXPECT_EQ(SpokenNumbers::values(repeated(9) + u", twenty-five"_s, false), QStringList{u"25"_s});
}

TEST(SpokenNumbersTest, PhrasesReportRangesAndWordCounts)
{
    const QString text = u"a hundred and counting"_s;
    const auto found = SpokenNumbers::phrases(text);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].value, 100);
    EXPECT_EQ(found[0].words, 1);
    EXPECT_EQ(text.mid(found[0].range.start, found[0].range.length), u"hundred"_s);
    EXPECT_TRUE(SpokenNumbers::phrases(u"ten"_s)[0].isSmallWord());
}

TEST(SpokenNumbersTest, ComparisonFormAndCanonicalDigits)
{
    EXPECT_EQ(SpokenNumbers::comparisonForm(u"I am not a hundred percent sure"_s), u"I am not a 100 percent sure"_s);
    EXPECT_EQ(SpokenNumbers::comparisonForm(u"100% sure"_s), u"100 percent sure"_s);
    EXPECT_EQ(SpokenNumbers::comparisonForm(u"forty-five per cent"_s), SpokenNumbers::comparisonForm(u"45%"_s));
    EXPECT_EQ(SpokenNumbers::comparisonForm(u"twelve thousand eight hundred"_s),
              SpokenNumbers::comparisonForm(u"12,800"_s));
    EXPECT_EQ(SpokenNumbers::comparisonForm(u"five"_s), u"five"_s);
    // Words among text outside ASCII: no word after an apostrophe, none
    // split by a supplementary ideograph.
    EXPECT_EQ(SpokenNumbers::comparisonForm(u"twenty-five 欧元 and twenty five"_s), u"25 欧元 and 25"_s);
    EXPECT_EQ(SpokenNumbers::comparisonForm(u"l'un, deux: twenty one 欧元, ninety-nine"_s),
              u"l'un, deux: 21 欧元, 99"_s);
    EXPECT_EQ(SpokenNumbers::comparisonForm(u"café three hundred and five 𠀀 seven"_s), u"café 305 𠀀 seven"_s);
    EXPECT_EQ(SpokenNumbers::comparisonForm(u"growth of 12 % and 1,234,567 and 5,67 und zwölf"_s),
              u"growth of 12 percent and 1234567 and 5,67 und zwölf"_s);
    EXPECT_EQ(SpokenNumbers::canonicalDigits(u"We moved 1,200 accounts"_s), u"We moved 1200 accounts"_s);
    EXPECT_EQ(SpokenNumbers::canonicalDigits(u"3,14 and 1,2345"_s), u"3,14 and 1,2345"_s);
}
}
