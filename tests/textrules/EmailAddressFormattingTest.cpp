#include "textrules/EmailAddressFormatting.h"

#include "support/TextTestPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
struct FormatCase {
    const char16_t* input;
    const char16_t* expected;
};

class EmailFormatTable : public ::testing::TestWithParam<FormatCase> { };

TEST_P(EmailFormatTable, WritesOutOnlyClearlyDictatedAddresses)
{
    const QString input = QString::fromUtf16(GetParam().input);
    const QString expected = QString::fromUtf16(GetParam().expected);
    const QString once = EmailAddressFormatting::format(input);
    EXPECT_EQ(once, expected);
    EXPECT_EQ(EmailAddressFormatting::format(once), once) << "formatting twice changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmailFormatTable,
    ::testing::Values(
        FormatCase{u"J D O E at example.com", u"jdoe@example.com"},
        FormatCase{u"My email is Lina at example dot com.", u"My email is lina@example.com."},
        FormatCase{u"send it to lina dot moss plus news at example dot org", u"send it to lina.moss+news@example.org"},
        FormatCase{u"我的邮箱是lina艾特example点com。", u"我的邮箱是lina@example.com。"},
        FormatCase{u"a 下划线 b 加号 7 at mail 点 example 点 cn", u"a_b+7@mail.example.cn"},
        FormatCase{u"J D at E X dot C O M", u"jd@ex.com"},
        FormatCase{u"email is lina at G mail dot com", u"email is lina@gmail.com"},
        FormatCase{u"email is lina at G-mail dot com", u"email is lina@gmail.com"},
        FormatCase{u"J D at example dot C O M I will send details", u"J D at example dot C O M I will send details"},
        FormatCase{u"Meet me at noon.", u"Meet me at noon."},
        FormatCase{u"The dot product uses A B C.", u"The dot product uses A B C."},
        FormatCase{u"Use G M A I L as an acronym.", u"Use G M A I L as an acronym."},
        FormatCase{u"I looked at example.com yesterday", u"I looked at example.com yesterday"},
        FormatCase{u"email is lina at example", u"email is lina at example"},
        FormatCase{u"email is lina at example dot", u"email is lina at example dot"},
        FormatCase{u"email is lina\nat example dot com", u"email is lina\nat example dot com"},
        FormatCase{u"email is lina at example dot dot com", u"email is lina at example dot dot com"},
        FormatCase{u"email is lina at ex_ample dot com", u"email is lina at ex_ample dot com"},
        FormatCase{u"email is lina at -example dot com", u"email is lina at -example dot com"},
        FormatCase{u"email is lina at example dot c", u"email is lina at example dot c"},
        FormatCase{u"write lina @ example dot com", u"write lina@example.com"},
        FormatCase{u"邮箱是lina艾特example点com, and email is bo at test dot org",
                   u"邮箱是lina@example.com, and email is bo@test.org"},
        FormatCase{u"Mixed Case.Name+tag@Example.COM and o'brien@x.io and \"a b\"@[10.0.0.1]",
                   u"Mixed Case.Name+tag@Example.COM and o'brien@x.io and \"a b\"@[10.0.0.1]"}));

TEST(EmailAddressFormattingTest, RangesApplyTheSizeLimits)
{
    const QString longName = QString(65, u'a') + u"@example.com"_s;
    EXPECT_TRUE(EmailAddressFormatting::ranges(longName).empty());
    const QString longDomain = u"a@"_s + QString(250, u'b') + u".com"_s;
    EXPECT_TRUE(EmailAddressFormatting::ranges(longDomain).empty());
    EXPECT_EQ(EmailAddressFormatting::addresses(u"to a@b.io, c@d.org."_s), (QStringList{u"a@b.io"_s, u"c@d.org"_s}));
}

TEST(EmailAddressFormattingTest, PreservesAddressesComparesAsMultisets)
{
    const QString source = u"a@b.io and c@d.org and a@b.io"_s;
    EXPECT_TRUE(EmailAddressFormatting::preservesAddresses(source, u"c@d.org, a@b.io, a@b.io then"_s));
    EXPECT_FALSE(EmailAddressFormatting::preservesAddresses(source, u"a@b.io c@d.org"_s));
    EXPECT_FALSE(EmailAddressFormatting::preservesAddresses(source, u"A@b.io c@d.org a@b.io"_s));
    EXPECT_FALSE(EmailAddressFormatting::preservesAddresses(source, u"a@b.io c@d.org a@b.io e@f.io"_s));
    EXPECT_FALSE(EmailAddressFormatting::preservesAddresses(source, u"a@b.io c@d.com a@b.io"_s));
}

TEST(EmailAddressFormattingTest, PreservingAddressesShieldsThemFromTheTransform)
{
    const QString text = u"write Lina.Moss@Example.com today"_s;
    const QString out = EmailAddressFormatting::preservingAddresses(text, [](const QString& t) { return t.toUpper(); });
    EXPECT_EQ(out, u"WRITE Lina.Moss@Example.com TODAY"_s);
}

TEST(EmailAddressFormattingTest, CleanupRuleHoldsOneWorkedExample)
{
    const QString rule = EmailAddressFormatting::cleanupRule();
    EXPECT_TRUE(rule.startsWith(u"Preserve existing email addresses character-for-character"));
    EXPECT_TRUE(rule.contains(u"email is J D O E at gmail dot com → email is jdoe@gmail.com."));
    EXPECT_TRUE(rule.endsWith(u"Ordinary prose containing at, dot, or acronyms stays prose."));
}
}

namespace {
TEST(EmailAddressFormattingTest, WordsFarFromTheSeparatorStillCount)
{
    // Blank runs are gaps like any other: the spelled name reaches far back.
    const QString spaces(300, u' ');
    EXPECT_EQ(EmailAddressFormatting::format(u"J"_s + spaces + u"D at example.com"_s), u"jd@example.com"_s);
    EXPECT_EQ(EmailAddressFormatting::format(u"email is lina at"_s + spaces + u"example"_s + spaces + u"dot com"_s),
              u"email is lina@example.com"_s);
    // Beyond the full window the words are not read.
    const QString far(2100, u' ');
    EXPECT_EQ(EmailAddressFormatting::format(u"J"_s + far + u"D at example.com"_s),
              u"J"_s + far + u"D at example.com"_s);
}
}

namespace {
// The scan that reads the words around a separator must find exactly what
// the pattern it replaced finds, in windows the ASCII shortcut never sees:
// accented and combining letters, Latin letters outside the basic plane,
// letters of other scripts, digits of other scripts, joiners at the edges
// and doubled, the Chinese symbol words, and surrogates paired and alone.
TEST(EmailAddressFormattingTest, TokenScanAgreesWithThePattern)
{
    const Regex pattern(
        uR"([\p{Latin}\p{M}0-9]+(?:[._+\-][\p{Latin}\p{M}0-9]+)*|[._+\-]|下划线|下劃線|加号|加號|横杠|橫槓|点|點)"_s);
    const QStringList windows{
        u"josé dot müller at café dot fr"_s,
        u"e\u0301mile_o\u0308hm+tag-1.x"_s,
        u"\u0301leading mark, trailing mark\u0308"_s,
        u"\U0001DF00x latin outside the plane \U00010780.y"_s,
        u"ἀλέξης at παράδειγμα dot gr and иван"_s,
        u"digits ١٢٣ and ０１ and 12.34"_s,
        u".-_+ a..b a._b -x- x- .x"_s,
        u"张三下划线李四点com 加號 横杠橫槓點"_s,
        u"下划 下劃 加 点点"_s,
        u"pair \U0001F600 lone \xD800 and \xDC00x end\xD800"_s,
        u"ﬁle ǅemal ẞ Å \u212A"_s,
        QString(),
    };
    for (const QString& window : windows) {
        std::vector<Regex::Range> expected;
        for (const auto& m : pattern.allMatches(window))
            expected.push_back(m.range);
        const auto found = EmailAddressFormatting::tokenRanges(window);
        ASSERT_EQ(found.size(), expected.size()) << window.toStdString();
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].start, expected[i].start) << window.toStdString() << " #" << i;
            EXPECT_EQ(found[i].length, expected[i].length) << window.toStdString() << " #" << i;
        }
    }
}
}
