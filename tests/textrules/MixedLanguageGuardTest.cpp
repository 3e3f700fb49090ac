#include "textrules/MixedLanguageGuard.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
TEST(MixedLanguageGuardTest, MixedMeansChineseProse)
{
    EXPECT_FALSE(MixedLanguageGuard::isMixed(u"we ship today 嗯"_s));
    EXPECT_FALSE(MixedLanguageGuard::isMixed(u"open `中文` now"_s));
    EXPECT_TRUE(MixedLanguageGuard::isMixed(u"我们先 merge 这个 PR"_s));
    EXPECT_TRUE(MixedLanguageGuard::preservesEnglishWords(u"we ship today"_s, u"nous livrons"_s));
    EXPECT_TRUE(MixedLanguageGuard::englishWordDifferences(u"we ship today"_s, u"x"_s).missing.isEmpty());
}

TEST(MixedLanguageGuardTest, GuardTable)
{
    const std::vector<std::tuple<QString, QString, bool>> cases{
        {u"我们 merge the PR"_s, u"我们 Merge PR。"_s, true},
        {u"我们先 merge 这个 PR"_s, u"我们先这个 PR merge。"_s, false},
        {u"我们先 merge 这个 PR"_s, u"我们先 merge 这个 PR and ship。"_s, false},
        {u"我们先 merge 这个 PR"_s, u"我们先合并这个 PR。"_s, false},
        {u"okay 那我们 um 明天 ship"_s, u"那我们明天 ship。"_s, true},
        {u"yeah 我们明天 ship"_s, u"是的，我们明天 ship。"_s, false},
        {u"这个 actually 很重要"_s, u"这个很重要。"_s, true},
        {u"这个方案 okay 吗"_s, u"这个方案可以吗？"_s, false},
        {u"so 我们先 merge"_s, u"所以我们先 merge。"_s, false},
        {u"我们 don’t merge"_s, u"我们 don't merge"_s, true},
    };
    for (const auto& [transcript, output, expected] : cases)
        EXPECT_EQ(MixedLanguageGuard::preservesEnglishWords(transcript, output), expected) << output.toStdString();
}

TEST(MixedLanguageGuardTest, DifferencesForRepair)
{
    const auto d = MixedLanguageGuard::englishWordDifferences(u"我们先 merge 这个 PR"_s, u"我们先合并这个 PR。"_s);
    EXPECT_EQ(d.missing, (QStringList{u"merge"_s}));
    EXPECT_TRUE(d.added.isEmpty());
    EXPECT_EQ(MixedLanguageGuard::inTranscriptOrder({u"pr"_s, u"xyz"_s, u"merge"_s}, u"我们先 merge 这个 PR"_s),
              (QStringList{u"merge"_s, u"pr"_s, u"xyz"_s}));
    EXPECT_EQ(MixedLanguageGuard::addedHan(u"我们先 merge 这个 PR"_s, u"我们先合并这个 PR。"_s),
              (QStringList{u"合并"_s}));
    EXPECT_EQ(MixedLanguageGuard::addedHan(u"我们先 merge"_s, u"我们先先合并"_s), (QStringList{u"先合并"_s}));
    EXPECT_FALSE(MixedLanguageGuard::addsNoHan(u"我们先走"_s, u"我我"_s));
    EXPECT_EQ(MixedLanguageGuard::missingDiscourseWords(u"yeah 我们 so 明天 ship"_s, u"我们 so 明天 ship"_s),
              (QStringList{u"yeah"_s}));
    EXPECT_EQ(MixedLanguageGuard::collapseRepeats({u"go"_s, u"go"_s, u"go"_s}), (QStringList{u"go"_s}));
}
}
