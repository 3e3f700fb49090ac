#include "textrules/DictationPunctuation.h"

#include "support/TextTestPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
QStringList literalTexts(const QString& text)
{
    QStringList out;
    for (const auto& r : DictationPunctuation::literalRanges(text))
        out << text.mid(r.start, r.length);
    return out;
}

struct Pair {
    const char16_t* input;
    const char16_t* expected;
};

class NormalizeChineseTable : public ::testing::TestWithParam<Pair> { };

TEST_P(NormalizeChineseTable, ConvertsMarksNextToHanOnly)
{
    EXPECT_EQ(DictationPunctuation::normalizeChinese(QString::fromUtf16(GetParam().input)),
              QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeChineseTable,
    ::testing::Values(Pair{u"今天先测试,明天再发布.", u"今天先测试，明天再发布。"},
                      Pair{u"今天先測試,明天再發布.", u"今天先測試，明天再發布。"},
                      Pair{u"可以吗?! 先别发布;原因如下:还没测完.", u"可以吗？！ 先别发布；原因如下：还没测完。"},
                      Pair{u"我同意, but keep it simple. 明天再讨论.", u"我同意， but keep it simple. 明天再讨论。"},
                      Pair{u"这个问题...我还没想好", u"这个问题...我还没想好"},
                      Pair{u"先测试然后发布", u"先测试然后发布"},
                      Pair{u"Plain English, with a question?", u"Plain English, with a question?"},
                      Pair{u"版本是3.14,明天再测.", u"版本是3.14，明天再测。"},
                      Pair{u"请打开中文.swift,不要修改.", u"请打开中文.swift，不要修改。"},
                      Pair{u"运行`echo a,b;中文.`，然后退出.", u"运行`echo a,b;中文.`，然后退出。"},
                      Pair{u"他说\"好的,中文.\"，然后退出.", u"他说\"好的,中文.\"，然后退出。"},
                      Pair{u"```\nx = 1, 2; 中文.\n```，然后退出.", u"```\nx = 1, 2; 中文.\n```，然后退出。"},
                      Pair{u"打开/home/lina/notes.txt，别改.", u"打开/home/lina/notes.txt，别改。"}));

TEST(DictationPunctuationTest, LiteralRangesFindEachKindAndMergeOverlaps)
{
    EXPECT_EQ(literalTexts(u"bump v1.2.3 in notes.json, e.g. today"_s),
              (QStringList{u"v1.2.3"_s, u"notes.json"_s, u"e.g"_s}));
    EXPECT_EQ(literalTexts(u"see https://example.com/a?b=1 and ~/src/x and C:\\tmp\\y"_s),
              (QStringList{u"https://example.com/a?b=1"_s, u"~/src/x"_s, u"C:\\tmp\\y"_s}));
    EXPECT_EQ(literalTexts(u"don't touch 'single' or `code` at 4:30 or 1,200 but not 42"_s),
              (QStringList{u"'single'"_s, u"`code`"_s, u"4:30"_s, u"1,200"_s}));
    EXPECT_EQ(literalTexts(u"mail lina@example.com now"_s), (QStringList{u"lina@example.com"_s}));
    EXPECT_EQ(literalTexts(u"he said 'hi' and \"bye\" then 「好」 and `ls -la`"_s),
              (QStringList{u"'hi'"_s, u"\"bye\""_s, u"「好」"_s, u"`ls -la`"_s}));
    EXPECT_EQ(literalTexts(u"visit HTTPS://Example.com/a or WWW.test.io today"_s),
              (QStringList{u"HTTPS://Example.com/a"_s, u"WWW.test.io"_s}));
}

TEST(DictationPunctuationTest, PreservesLiteralsComparesComparableLiteralsOnly)
{
    EXPECT_TRUE(
        DictationPunctuation::preservesLiterals(u"请打开 中文.swift 看看配置"_s, u"请打开 中文.swift，看看配置。"_s));
    EXPECT_FALSE(DictationPunctuation::preservesLiterals(u"请打开 中文.swift 看看配置"_s,
                                                         u"请打开 修改中文.swift，看看配置。"_s));
    EXPECT_TRUE(DictationPunctuation::preservesLiterals(u"open notes.json now"_s, u"Open `notes.json` now."_s));
    EXPECT_TRUE(DictationPunctuation::preservesLiterals(u"open notes.json now"_s, u"Open \"notes.json\" now."_s));
    EXPECT_TRUE(
        DictationPunctuation::preservesLiterals(u"e.g. at 4:30 for 1,200"_s, u"for example at 4.30 for 1200"_s));
    EXPECT_FALSE(DictationPunctuation::preservesLiterals(u"open \"notes.json\" now"_s, u"open notes.json now"_s));
}

TEST(DictationPunctuationTest, LiteralDifferencesCountsEachOccurrence)
{
    auto d = DictationPunctuation::literalDifferences(u"edit main.py then main.py"_s, u"edit app.py"_s);
    EXPECT_EQ(d.missing, (QStringList{u"main.py"_s, u"main.py"_s}));
    EXPECT_EQ(d.added, (QStringList{u"app.py"_s}));
    d = DictationPunctuation::literalDifferences(u"a.py and a.py at 4:30"_s, u"a.py at 5:30"_s);
    EXPECT_EQ(d.missing, (QStringList{u"a.py"_s}));
    EXPECT_TRUE(d.added.isEmpty());
}

TEST(DictationPunctuationTest, PreservingLiteralsKeepsLiteralsAndPicksAFreshPrefix)
{
    const auto upper = [](const QString& t) { return t.toUpper(); };
    EXPECT_EQ(DictationPunctuation::preservingLiterals(u"open notes.json at https://x.org/a"_s, upper),
              u"OPEN notes.json AT https://x.org/a"_s);
    // A transcript that already holds a placeholder-like token keeps it.
    const QString tricky = u"say XQLITERAL0QX and v1.2"_s;
    EXPECT_EQ(DictationPunctuation::preservingLiterals(tricky, upper), u"SAY XQLITERAL0QX AND v1.2"_s);
    // A copied placeholder restores at every copy; a dropped one is lost.
    const auto doubled = [](const QString& t) { return t + u' ' + t; };
    EXPECT_EQ(DictationPunctuation::preservingLiterals(u"v1.2"_s, doubled), u"v1.2 v1.2"_s);
}

TEST(DictationPunctuationTest, FormatSpokenAddressesSkipsCodeAndQuotes)
{
    const QString spoken = u"lina dot moss at example dot com"_s;
    for (const QString& wrapped : {u"`"_s + spoken + u"`"_s, u"\""_s + spoken + u"\""_s, u"“"_s + spoken + u"”"_s,
                                   u"'"_s + spoken + u"'"_s, u"```\n"_s + spoken + u"\n```"_s}) {
        EXPECT_EQ(DictationPunctuation::formatSpokenAddresses(u"say "_s + wrapped), u"say "_s + wrapped);
    }
    EXPECT_EQ(DictationPunctuation::formatSpokenAddresses(u"say `x` then "_s + spoken),
              u"say `x` then lina.moss@example.com"_s);
}

TEST(DictationPunctuationTest, ProseWithoutLiteralsBlanksEachLiteral)
{
    EXPECT_EQ(DictationPunctuation::proseWithoutLiterals(u"see a.b.c now"_s), u"see   now"_s);
    EXPECT_EQ(DictationPunctuation::proseWithoutLiterals(u"plain"_s), u"plain"_s);
}
}
