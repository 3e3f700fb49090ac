#include "core/text/Regex.h"
#include "core/text/RegexError.h"

#include "support/TextTestPrinters.h"
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RegexTest, RangesAreUtf16UnitsOnNonBmpText)
{
    // Each emoji is a surrogate pair: two UTF-16 units.
    const QString text = QStringLiteral("😀a😀bb");
    const Regex regex(QStringLiteral("(b+)"));
    const auto match = regex.firstMatch(text);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->range, (Regex::Range{5, 2}));
    EXPECT_EQ(match->captured(text, 1), QStringLiteral("bb"));

    const Regex any(QStringLiteral("."));
    const auto all = any.allMatches(QStringLiteral("😀a"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].range, (Regex::Range{0, 2})); // one code point, two units
    EXPECT_EQ(all[1].range, (Regex::Range{2, 1}));
}

TEST(RegexTest, GroupsThatTakeNoPartAreAbsent)
{
    const Regex regex(QStringLiteral("(a)|(b)"));
    const auto match = regex.firstMatch(QStringLiteral("xb"));
    ASSERT_TRUE(match);
    ASSERT_EQ(match->groups.size(), 2u);
    EXPECT_FALSE(match->groups[0]);
    EXPECT_EQ(match->groups[1], (Regex::Range{1, 1}));
    EXPECT_EQ(match->captured(QStringLiteral("xb"), 1), QString());
    EXPECT_EQ(regex.captureCount(), 2);
}

TEST(RegexTest, Options)
{
    EXPECT_FALSE(Regex(QStringLiteral("abc")).contains(QStringLiteral("ABC")));
    EXPECT_TRUE(Regex(QStringLiteral("abc"), Regex::Option::CaseInsensitive).contains(QStringLiteral("ABC")));
    EXPECT_FALSE(Regex(QStringLiteral("^b$")).contains(QStringLiteral("a\nb\nc")));
    EXPECT_TRUE(Regex(QStringLiteral("^b$"), Regex::Option::Multiline).contains(QStringLiteral("a\nb\nc")));
    EXPECT_FALSE(Regex(QStringLiteral("a.b")).matches(QStringLiteral("a\nb")));
    EXPECT_TRUE(Regex(QStringLiteral("a.b"), Regex::Option::DotAll).matches(QStringLiteral("a\nb")));
    EXPECT_TRUE(Regex(QStringLiteral("a b # note"), Regex::Option::Comments).matches(QStringLiteral("ab")));
}

TEST(RegexTest, MatchesNeedsTheWholeTextAndFirstMatchHonoursStart)
{
    const Regex digits(QStringLiteral("\\d+"));
    EXPECT_TRUE(digits.matches(QStringLiteral("123")));
    EXPECT_FALSE(digits.matches(QStringLiteral("123x")));
    const auto later = digits.firstMatch(QStringLiteral("1 22 333"), 2);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->range, (Regex::Range{2, 2}));
    EXPECT_FALSE(digits.firstMatch(QStringLiteral("12"), 3));
}

TEST(RegexTest, ReplaceWithGroupTemplates)
{
    const Regex regex(QStringLiteral("(\\w+)@(\\w+)"));
    EXPECT_EQ(regex.replace(QStringLiteral("a@b c@d"), QStringLiteral("$2 at $1")), QStringLiteral("b at a d at c"));
    EXPECT_EQ(regex.replaceFirst(QStringLiteral("a@b c@d"), QStringLiteral("[$0]")), QStringLiteral("[a@b] c@d"));
    EXPECT_THROW(regex.replace(QStringLiteral("a@b"), QStringLiteral("$7")), AppError);
}

TEST(RegexTest, EscapingRoundTrips)
{
    const QString literals[] = {
        QStringLiteral("a.b*c+d?(e)[f]{g}^h$i|j\\k/l-m#n"),
        QStringLiteral("\\E\\Q end quote"),
        QStringLiteral("price: $5 (50%) — ok 😀 ü"),
        QStringLiteral(""),
    };
    for (const QString& literal : literals) {
        const Regex regex(Regex::escapedPattern(literal));
        EXPECT_TRUE(regex.matches(literal)) << literal.toStdString();
        const QString text = QStringLiteral("<") + literal + QStringLiteral(">");
        EXPECT_EQ(Regex(QStringLiteral("x")).replace(QStringLiteral("x"), Regex::escapedTemplate(text)), text);
        EXPECT_EQ(
            Regex(QStringLiteral("x")).replace(QStringLiteral("x"), Regex::escapedTemplate(QStringLiteral("$1\\"))),
            QStringLiteral("$1\\"));
    }
    EXPECT_FALSE(Regex(Regex::escapedPattern(QStringLiteral("a.c"))).matches(QStringLiteral("abc")));
}

TEST(RegexTest, Split)
{
    const Regex comma(QStringLiteral("\\s*,\\s*"));
    EXPECT_EQ(comma.split(QStringLiteral("a , b,,c")), (QStringList{u"a"_s, u"b"_s, u""_s, u"c"_s}));
    EXPECT_EQ(comma.split(QStringLiteral("abc")), (QStringList{u"abc"_s}));
    EXPECT_EQ(Regex(QStringLiteral("x*")).split(QStringLiteral("ab")), (QStringList{u"ab"_s}));
}

TEST(RegexTest, InvalidPatternThrows)
{
    try {
        Regex regex(QStringLiteral("(unclosed"));
        FAIL() << "no error";
    } catch (const RegexError& error) {
        EXPECT_EQ(error.kind(), RegexError::Kind::invalidPattern);
        EXPECT_EQ(error.domain(), QStringLiteral("regex"));
        EXPECT_EQ(error.code(), QStringLiteral("invalidPattern"));
    }
}

TEST(RegexTest, SharedInstanceAcrossThreads)
{
    static const Regex regex(QStringLiteral("(\\d+)-(\\d+)"));
    QList<QFuture<int>> runs;
    for (int t = 0; t < 4; ++t)
        runs << QtConcurrent::run([t] {
            int good = 0;
            for (int i = 0; i < 500; ++i) {
                const QString text = QStringLiteral("x %1-%2 y").arg(t).arg(i);
                const auto m = regex.firstMatch(text);
                good += m && m->captured(text, 2) == QString::number(i);
            }
            return good;
        });
    for (auto& run : runs)
        EXPECT_EQ(run.result(), 500);
}

TEST(RegexTest, MatchAtIsAnchoredAndSeesTheTextBefore)
{
    const Regex word(QStringLiteral("(?<![a-z])[a-z]+"));
    const QString text = QStringLiteral("ab cd");
    EXPECT_FALSE(word.matchAt(text, 1)); // lookbehind sees "a"
    EXPECT_FALSE(word.matchAt(text, 2)); // a space: no match there, none searched later
    const auto m = word.matchAt(text, 3);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->range, (Regex::Range{3, 2}));
    EXPECT_FALSE(Regex(QStringLiteral("^cd")).matchAt(text, 3));
    EXPECT_FALSE(word.matchAt(text, 9));
}

// One Regex serves call after call on the same thread: no call sees the
// text, region or bounds an earlier one left behind, even an earlier text
// that was longer or a match that began inside it.
TEST(RegexTest, EachCallStartsAfresh)
{
    const Regex leading(QStringLiteral("^[a-z]+|(?<=-)[a-z]+"));
    const QString longer = QStringLiteral("abc-def ghi-jkl");
    for (int round = 0; round < 3; ++round) {
        const auto inside = leading.matchAt(longer, 12);
        ASSERT_TRUE(inside);
        EXPECT_EQ(inside->range, (Regex::Range{12, 3}));
        EXPECT_FALSE(leading.matchAt(longer, 8)); // "^" only at the text's start
        const auto first = leading.firstMatch(QStringLiteral("xy-z"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->range, (Regex::Range{0, 2}));
        EXPECT_EQ(leading.allMatches(QStringLiteral("x-y")).size(), 2u);
        EXPECT_TRUE(leading.contains(QStringLiteral("q")));
        EXPECT_FALSE(leading.matches(QStringLiteral("ab-")));
        EXPECT_EQ(leading.replace(QStringLiteral("ab-cd"), QStringLiteral("<$0>")), QStringLiteral("<ab>-<cd>"));
        EXPECT_EQ(leading.replaceFirst(QStringLiteral("ab-cd"), QStringLiteral("_")), QStringLiteral("_-cd"));
    }
    // A copy shares the compiled pattern and works on after the original
    // is gone.
    std::optional<Regex> copy;
    {
        const Regex original(QStringLiteral("[0-9]+"));
        EXPECT_TRUE(original.contains(QStringLiteral("a1")));
        copy.emplace(original);
    }
    EXPECT_EQ(copy->firstMatch(QStringLiteral("ab 42"))->range, (Regex::Range{3, 2}));
}
