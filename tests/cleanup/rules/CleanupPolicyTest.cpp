#include "cleanup/rules/CleanupPolicy.h"
#include "textrules/EnumerationCues.h"

#include "support/TextTestPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
QString decide(const QString& raw, bool spokenCommands = true)
{
    return CleanupPolicy::decide(raw, true, spokenCommands).reason;
}

TEST(CleanupPolicyTest, DecisionTable)
{
    EXPECT_EQ(decide(u"  \n"_s), u"empty"_s);
    EXPECT_FALSE(CleanupPolicy::decide(u""_s, true, true).needsModel);
    EXPECT_EQ(decide(u"First the docs. Um second the config."_s), u"explicit list"_s);
    EXPECT_EQ(decide(u"Um, we ship today."_s), u"fillers or repeats"_s);
    EXPECT_EQ(decide(u"We ship the the build."_s), u"fillers or repeats"_s);
    EXPECT_EQ(decide(u"At three, I mean, four."_s), u"fillers or repeats"_s);
    EXPECT_EQ(decide(u"Add a new line here."_s), u"spoken command"_s);
    EXPECT_EQ(decide(u"Add a new line here."_s, false), u"already clean"_s);
    EXPECT_EQ(decide(u"Write to lina at example dot com."_s), u"spelled address"_s);
    EXPECT_EQ(decide(u"One two three four five six seven eight"_s), u"already clean"_s);
    EXPECT_EQ(decide(u"One two three four five six seven eight nine"_s), u"no sentence punctuation"_s);
    EXPECT_EQ(decide(u"我们明天"_s), u"no sentence punctuation"_s);
    EXPECT_EQ(decide(u"我们明"_s), u"already clean"_s);
    EXPECT_EQ(decide(u"/home/lina/notes.txt"_s), u"already clean"_s);
    // Distinct words and ideographs, so no repeat rule fires first.
    QStringList words;
    QString ideographs;
    for (int i = 0; i < 41; ++i)
        words << u"w"_s + QString::number(i);
    for (int i = 0; i < 49; ++i)
        ideographs += QChar(static_cast<char16_t>(0x4E00 + 11 * i));
    EXPECT_EQ(decide(words.mid(0, 40).join(u' ') + u'.'), u"already clean"_s);
    EXPECT_EQ(decide(words.join(u' ') + u'.'), u"long unpunctuated passage"_s);
    EXPECT_EQ(decide(ideographs.left(48) + u'。'), u"already clean"_s);
    EXPECT_EQ(decide(ideographs + u'。'), u"long unpunctuated passage"_s);
}

TEST(CleanupPolicyTest, CueTests)
{
    EXPECT_FALSE(CleanupPolicy::hasWorkTicToReview(u"I like the new design"_s));
    EXPECT_TRUE(CleanupPolicy::hasWorkTicToReview(u"It was like, really slow"_s));
    EXPECT_FALSE(CleanupPolicy::hasWorkTicToReview(u"It looks like rain"_s));
    EXPECT_TRUE(CleanupPolicy::hasWorkTicToReview(u"we need, like, two more days and like a week"_s));
    EXPECT_FALSE(CleanupPolicy::hasWorkTicToReview(u"oh, no worries"_s));
    EXPECT_TRUE(CleanupPolicy::hasWorkTicToReview(u"oh that's done"_s));
    EXPECT_TRUE(CleanupPolicy::hasWorkTicToReview(u"ah right"_s));
    EXPECT_FALSE(CleanupPolicy::looksLikeLetter(u"Hi team, the build is green."_s, AppCategory::chat));
    EXPECT_TRUE(CleanupPolicy::looksLikeLetter(u"Hi team, the build is green."_s, AppCategory::email));
    EXPECT_TRUE(CleanupPolicy::looksLikeLetter(u"Thanks, Team"_s, AppCategory::code));
    EXPECT_TRUE(EnumerationCues::hasSpokenEnumeration(u"there are three things to fix"_s));
    EXPECT_TRUE(CleanupPolicy::hasSelfCorrection(u"at 3, no wait, 4"_s));
    EXPECT_FALSE(CleanupPolicy::hasSelfCorrection(u"see `no wait` in the log"_s));
    EXPECT_TRUE(CleanupPolicy::hasFalseStartCompound(u"any anything else"_s));
    EXPECT_DOUBLE_EQ(CleanupPolicy::tokenEstimate(u"我们明天见"_s), 5 / 1.5);
    EXPECT_DOUBLE_EQ(CleanupPolicy::tokenEstimate(u"don't stop"_s), 2);
    EXPECT_DOUBLE_EQ(CleanupPolicy::tokenEstimate(u"well-known"_s), 2);
}
}

namespace {
struct RewriteCase {
    QString raw;
    AppCategory category;
    bool needsModel;
    QString reason;
};

TEST(CleanupPolicyTest, RewriteDecisionTable)
{
    const std::vector<RewriteCase> cases{
        {u" \n"_s, AppCategory::other, false, u"empty"_s},
        {u"First the docs. Then second the config."_s, AppCategory::other, true, u"explicit list"_s},
        {u"Um, we ship today."_s, AppCategory::other, true, u"fillers or repeats"_s},
        {u"It was like, really slow."_s, AppCategory::other, true, u"work-dictation tic"_s},
        {u"I have two questions for you."_s, AppCategory::other, true, u"spoken enumeration"_s},
        {u"Ship it Monday. Never mind, it can wait."_s, AppCategory::other, true, u"self-correction"_s},
        {u"Ask any anything you want."_s, AppCategory::other, true, u"false start"_s},
        {u"Hi team, the build is green."_s, AppCategory::email, true, u"email or letter"_s},
        {u"Hi team, the build is green."_s, AppCategory::chat, false, u"already clean"_s},
        {u"Check the logs. Update the docs. Restart the worker."_s, AppCategory::chat, true, u"layout intent"_s},
        {u"Check the logs. Update the docs. Restart the worker."_s, AppCategory::aiAssistant, true, u"layout intent"_s},
        {u"Check the logs. Update the docs. Restart the worker."_s, AppCategory::code, false, u"already clean"_s},
        {u"Check the logs. Update the docs. Restart the worker."_s, AppCategory::terminal, false, u"already clean"_s},
        {u"Check the logs. Update the docs."_s, AppCategory::chat, false, u"already clean"_s},
        {u"The build is green."_s, AppCategory::other, false, u"already clean"_s},
    };
    for (const auto& c : cases) {
        const auto d = CleanupPolicy::decideForRewrite(c.raw, true, true, c.category);
        EXPECT_EQ(d.reason, c.reason) << c.raw.toStdString();
        EXPECT_EQ(d.needsModel, c.needsModel) << c.raw.toStdString();
    }
    // The category defaults to other.
    EXPECT_EQ(CleanupPolicy::decideForRewrite(u"The build is green."_s, true, true),
              (CleanupPolicy::Decision{false, u"already clean"_s}));
}
}
