#include "cleanup/verification/RewriteRepair.h"

#include "support/TextTestPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace RewriteRepair;

namespace {

TEST(RewriteRepairTest, UserMessage)
{
    EXPECT_EQ(user(u"t"_s, u"r"_s, {u"a"_s, u"b"_s}),
              u"<transcript>t</transcript>\n<rewrite>r</rewrite>\n<problem>a\nb</problem>\n"
              "Return only the corrected rewrite."_s);
}

struct BasicCase {
    const char* name;
    QString code;
    QString raw;
    QString rewritten;
    bool bulletsAllowed;
    std::optional<QStringList> problems;
};

TEST(RewriteRepairTest, BasicProblemsTable)
{
    const QString list = u"1. Draft\n2. Review"_s;
    const BasicCase cases[] = {
        {"changed number", u"numbers"_s, u"we need 12 chairs"_s, u"We need 15 chairs."_s, true,
         QStringList{u"number: \"12\" from the transcript is missing or changed"_s,
                     u"number: \"15\" is not in the transcript; write each number as the transcript says it"_s}},
        {"corrected-away number", u"numbers"_s, u"book 4, no, 5 rooms and 12 chairs"_s, u"Book rooms and 12 chairs."_s,
         true, QStringList{u"number: \"5\" from the transcript is missing or changed"_s}},
        {"unspoken numbering", u"numbers"_s, u"draft it and review it"_s, list, true,
         QStringList{unspokenListNumbersProblem()}},
        {"unspoken numbering without bullets", u"numbers"_s, u"draft it and review it"_s, list, false,
         QStringList{u"number: \"1\", \"2\" is not in the transcript; write each number as the transcript says it"_s}},
        {"changed file name", u"literal"_s, u"open config.yaml now"_s, u"Open config.yml now."_s, true,
         QStringList{u"literal: \"config.yaml\" must be copied exactly as in the transcript"_s,
                     u"literal: \"config.yml\" is not in the transcript"_s}},
        {"changed address", u"email"_s, u"write to anna@example.com"_s, u"Write to ana@example.com."_s, true,
         QStringList{u"email: \"anna@example.com\" must be copied exactly"_s,
                     u"email: \"ana@example.com\" is not in the transcript"_s}},
        {"added brackets", u"brackets"_s, u"see notes"_s, u"See [notes]."_s, true,
         QStringList{u"added: the characters \"[\", \"]\" are not in the transcript: remove them"_s}},
        {"mixed with nothing found", u"mixed"_s, u"我们明天开会"_s, u"我们明天开会。"_s, true,
         QStringList{u"translated: every English word must stay English, unchanged and in the order spoken"_s}},
        {"empty", u"empty"_s, u"call me"_s, QString(), true, std::nullopt},
        {"unknown code", u"other"_s, u"call me"_s, u"Call."_s, true, std::nullopt},
    };
    for (const BasicCase& c : cases)
        EXPECT_EQ(basicProblems(c.code, c.raw, c.rewritten, c.bulletsAllowed), c.problems) << c.name;
}

TEST(RewriteRepairTest, StickyAndNumberProblems)
{
    using RewriteVerification::StickyWord;
    EXPECT_EQ(stickyProblems({StickyWord{u"also"_s, u"also"_s, {u"we also ship"_s}}}),
              QStringList{u"missing word: \"also\", said in \"we also ship\" (put it back into that phrase and "
                          "nowhere else)"_s});
    EXPECT_EQ(stickyProblems({StickyWord{u"also"_s, u"also"_s, {u"a"_s, u"b"_s}}}),
              QStringList{u"missing word: \"also\", said in \"a\" and in \"b\" (put it back into those phrases and "
                          "nowhere else)"_s});
    EXPECT_EQ(stickyProblems({StickyWord{u"please"_s, u"please"_s, {}}}),
              QStringList{u"missing word: \"please\" (the speaker said it; put it back where it belongs)"_s});
    EXPECT_EQ(numberProblem(u"twenty percent"_s),
              u"number: \"twenty percent\" must stay in words as spoken (never \"20%\" or \"20 percent\")"_s);
    EXPECT_EQ(numberProblem(u"hundred"_s),
              u"number: \"hundred\" must stay in words as spoken (\"a hundred\", never \"100\")"_s);
}

TEST(RewriteRepairTest, TheLongerTextCountsUserPerceivedCharacters)
{
    // Three thumbs with skin tones are twelve UTF-16 units but three characters.
    const QString thumbs = u"\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD"_s;
    EXPECT_EQ(longerText(thumbs, u"eight ch"_s), u"eight ch"_s);
    EXPECT_EQ(longerText(u"eight ch"_s, thumbs), u"eight ch"_s);
    EXPECT_EQ(longerText(u"same"_s, u"four"_s), u"same"_s);
}

TEST(RewriteRepairTest, VerifierAndIntroProblems)
{
    EXPECT_EQ(verifierProblem(u"PASS"_s, u"we do not ship"_s), std::nullopt);
    EXPECT_EQ(verifierProblem(u"FAIL: negation: the rewrite drops “not”"_s, u"we do not ship"_s),
              u"negation: the rewrite drops “not”"_s);
    EXPECT_EQ(verifierProblem(u"FAIL: style is off"_s, u"we do not ship"_s), std::nullopt);
    EXPECT_EQ(verifierProblem(u"FAIL: negation: “not” "_s + QString(400, u'x'), u"we do not ship"_s), std::nullopt);
    EXPECT_EQ(verifierProblem(u"FAIL: missing: “the vendor”"_s, u"we do not ship"_s), std::nullopt);

    EXPECT_EQ(listIntroProblem(u"we have questions"_s, u"问题如下："_s), std::nullopt);
    EXPECT_EQ(listIntroProblem(u"问题如下有三个"_s, u"问题如下："_s), std::nullopt);
    EXPECT_TRUE(
        listIntroProblem(u"有几个问题"_s, u"问题如下："_s)->startsWith(u"added: the Chinese words \"如下\" are"_s));
    EXPECT_TRUE(unquotedDropProblem(u"missing point: “the budget”"_s)
                    .startsWith(u"missing point: the fidelity check says the rewrite dropped a point that it "
                                "describes in its own words as \"the budget\" (not the speaker's words): "_s));
}

TEST(RewriteRepairTest, RepairDefects)
{
    const QString transcript = u"we ship the new build on friday and we test it"_s;
    const QString candidate = u"We ship the new build on Friday and we test it."_s;
    EXPECT_EQ(repairDefect(candidate, candidate, transcript), std::nullopt);
    EXPECT_EQ(repairDefect(u"Um, we ship the new build on Friday and we test it."_s, candidate, transcript),
              u"filler"_s);
    EXPECT_EQ(repairDefect(u"We ship the new build on Friday. We ship the new build on Friday and we test it."_s,
                           candidate, transcript),
              u"duplicate"_s);
    EXPECT_EQ(repairDefect(u"1. First we ship the new build on Friday\n2. Second we test it"_s, candidate, transcript),
              u"ordinal"_s);
    EXPECT_EQ(repairDefect(u"We ship the new build on Friday and we test it."_s,
                           u"We don't ship the new build on Friday, we also test it."_s,
                           u"we don't ship the new build on friday we also test it"_s),
              u"sticky"_s);
}

}
