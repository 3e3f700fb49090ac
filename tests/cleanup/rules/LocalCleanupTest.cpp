#include "cleanup/rules/LocalCleanup.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
QString light(const QString& text)
{
    return LocalCleanup::light(text, true);
}

TEST(LocalCleanupTest, HesitationOnlyTexts)
{
    for (const QString& text : {u""_s, u" \n\t"_s, u"嗯 um 呃"_s, u"Um, uh。"_s, u"嗯嗯，呃呃。"_s, u"hmm; erm"_s})
        EXPECT_TRUE(LocalCleanup::isEmptyOrHesitationOnly(text, std::nullopt)) << text.toStdString();
    for (const QString& text :
         {u"actually"_s, u"就是"_s, u"啊"_s, u"嗯？"_s, u"hmm?"_s, u"um actually"_s, u"额"_s, u"umbrella"_s, u"umum"_s,
          u"嗯我同意"_s, u"。"_s, u"1"_s, u"um.txt"_s, u"`um`"_s, u"“呃”"_s, u"\"嗯\""_s, u"um@example.com"_s})
        EXPECT_FALSE(LocalCleanup::isEmptyOrHesitationOnly(text, std::nullopt)) << text.toStdString();
}

struct Pair {
    const char16_t* input;
    const char16_t* expected;
};

class LightTable : public ::testing::TestWithParam<Pair> { };

TEST_P(LightTable, CleansWithoutAModel)
{
    EXPECT_EQ(light(QString::fromUtf16(GetParam().input)), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LightTable,
    ::testing::Values(
        Pair{u"um so we ship today", u"So we ship today"},
        Pair{u"the cut is 5 mm and 5mm wide", u"The cut is 5 mm and 5mm wide"}, Pair{u"mm, I see", u"I see"},
        Pair{u"we had had that that no no very very so so", u"We had had that that no no very very so so"},
        Pair{u"the the plan", u"The plan"}, Pair{u"we should we should go", u"We should go"},
        Pair{u"我我觉得可以", u"我觉得可以"}, Pair{u"我们，我们走吧", u"我们走吧"},
        Pair{u"well, you know, it works", u"Well, it works"}, Pair{u"Really ?", u"Really?"},
        Pair{u"用API写", u"用 API 写"}, Pair{u"50%的人", u"50% 的人"},
        Pair{u"um 打开 https://x.org/um/a 然后 `let n = 3.14; // 嗯`",
             u"打开 https://x.org/um/a 然后 `let n = 3.14; // 嗯`"},
        Pair{u"send to lina dot moss at example dot com and `bo dot li at example dot com`",
             u"Send to lina.moss@example.com and `bo dot li at example dot com`"},
        Pair{u"", u""}, Pair{u"!!! ... ???", u"!!! ... ???"},
        // Words equal in full case folding are a repeat.
        Pair{u"the Straße strasse is closed and ΣΊΣΥΦΟΣ σίσυφος too", u"The Straße is closed and ΣΊΣΥΦΟΣ too"},
        Pair{u"嗯，我们那个明天开会 ， 然后  「 好 」", u"我们那个明天开会，然后 「 好 」"},
        Pair{u"hello , world ; fine\u00a0!", u"Hello, world; fine!"}));

TEST(LocalCleanupTest, FrenchTypographyAndLiteralTargets)
{
    EXPECT_EQ(LocalCleanup::normalize(u"Bonjour , ça va ?"_s, true), u"Bonjour, ça va ?"_s);
    EXPECT_EQ(LocalCleanup::normalize(u"Bonjour , ça va\u00A0?"_s, true), u"Bonjour, ça va ?"_s);
    EXPECT_EQ(LocalCleanup::normalize(u"ls ."_s, true, true), u"ls ."_s);
    EXPECT_EQ(LocalCleanup::normalize(u"ls ."_s, true, false), u"ls."_s);
    EXPECT_EQ(LocalCleanup::normalize(u"用API写"_s, false), u"用API写"_s);
    EXPECT_EQ(LocalCleanup::normalize(u"原文是 \"中 文  A, B.\"。"_s, true), u"原文是 \"中 文  A, B.\"。"_s);
}

// The Han spacing rules follow the Han script, not the ideographs: the
// iteration mark 々 is written inside Han text though it is no ideograph,
// and 〆 is an ideograph outside the script.
TEST(LocalCleanupTest, HanSpacingFollowsTheHanScript)
{
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {u"人 々"_s, u"人々"_s},
        {u"ABC々"_s, u"ABC 々"_s},
        {u"今日 〆切"_s, u"今日 〆切"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalCleanup::normalize(c.input, true), c.expected) << c.input.toStdString();
}

TEST(LocalCleanupTest, WithoutWordRemovalOnlyNormalizes)
{
    const QString french = u"euh, um alors nous allons présenter le projet demain matin dans la salle , merci"_s;
    const QString out = LocalCleanup::light(french, true, true, false, QStringList{u"fr"_s});
    EXPECT_EQ(out, u"euh, um alors nous allons présenter le projet demain matin dans la salle, merci"_s);
}

TEST(LocalCleanupTest, FullRewriteFallbackPolishes)
{
    EXPECT_EQ(LocalCleanup::fullRewriteFallback(u"okay so we ship today"_s, true, AppCategory::chat, std::nullopt),
              u"We ship today"_s);
    EXPECT_EQ(LocalCleanup::fullRewriteFallback(u"so far so good"_s, true, AppCategory::chat, std::nullopt),
              u"So far so good"_s);
    EXPECT_EQ(LocalCleanup::fullRewriteFallback(u"meet at 3 pm, no, 4 pm"_s, true, AppCategory::terminal, std::nullopt),
              u"meet at 4 pm"_s);
    EXPECT_EQ(LocalCleanup::light(u"okay so we ship today"_s, true, AppCategory::chat, std::nullopt),
              u"Okay so we ship today"_s);
}

TEST(LocalCleanupTest, CapitalsAndQuotes)
{
    EXPECT_EQ(LocalCleanup::capitalizeSentenceStarts(u"hello. “world” (yes) école"_s), u"Hello. “World” (yes) école"_s);
    EXPECT_EQ(LocalCleanup::capitalizeSentenceStarts(u"ok.\négal"_s), u"Ok.\négal"_s);
    EXPECT_EQ(LocalCleanup::finalQuotes(u"say “hi”"_s, u"say “hi”"_s, AppCategory::chat), u"say “hi”"_s);
    EXPECT_EQ(LocalCleanup::finalQuotes(u"say “hi”"_s, u"say hi"_s, AppCategory::chat), u"say \"hi\""_s);
    EXPECT_EQ(LocalCleanup::finalQuotes(u"他说“好”"_s, u"他说好"_s, AppCategory::chat), u"他说“好”"_s);
    for (const auto category : {AppCategory::code, AppCategory::terminal, AppCategory::aiAssistant})
        EXPECT_EQ(LocalCleanup::finalQuotes(u"他说“好”"_s, u"“好”"_s, category), u"他说\"好\""_s);
}

TEST(LocalCleanupTest, Questions)
{
    EXPECT_TRUE(LocalCleanup::isShort(u"好的"_s));
    EXPECT_FALSE(LocalCleanup::isShort(u"你好吗"_s));
    EXPECT_TRUE(LocalCleanup::isShort(u"ok thanks"_s));
    EXPECT_FALSE(LocalCleanup::isShort(u"ok thanks so much"_s));
    EXPECT_FALSE(LocalCleanup::isShort(u"supercalifragilistic"_s));
    EXPECT_TRUE(LocalCleanup::looksFrench(u"c'est très bien"_s));
    EXPECT_FALSE(LocalCleanup::looksFrench(u"the est and"_s));
    EXPECT_FALSE(LocalCleanup::looksFrench(u""_s));
    EXPECT_TRUE(LocalCleanup::isFillerSound(u"Umm"_s));
    EXPECT_FALSE(LocalCleanup::isFillerSound(u"mm"_s, true));
    EXPECT_TRUE(LocalCleanup::isFillerSound(u"hmm"_s, true));
    EXPECT_TRUE(LocalCleanup::hasIMeanMarker(u"at 3, I mean, 4"_s));
    EXPECT_FALSE(LocalCleanup::hasIMeanMarker(u"what I mean is"_s));
    EXPECT_TRUE(LocalCleanup::hasAdjacentRepeat(u"the the plan"_s));
    EXPECT_TRUE(LocalCleanup::hasAdjacentRepeat(u"我们我们走"_s));
    EXPECT_FALSE(LocalCleanup::hasAdjacentRepeat(u"open a.py a.py"_s)) << "literals are not words";
}
}
