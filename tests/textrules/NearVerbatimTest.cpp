#include "textrules/NearVerbatim.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
struct Case {
    const char16_t* source;
    const char16_t* output;
    bool expected;
};

class NearVerbatimTable : public ::testing::TestWithParam<Case> { };

TEST_P(NearVerbatimTable, MatchesOnlyMeaningPreservingEdits)
{
    const QString source = QString::fromUtf16(GetParam().source);
    const QString output = QString::fromUtf16(GetParam().output);
    EXPECT_EQ(NearVerbatim::matches(source, output), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearVerbatimTable,
    ::testing::Values(
        Case{u"Also make sure the plan makes sense to this team.",
             u"Also, make sure the plan makes sense to this team.", true},
        Case{u"You can send it today?", u"You can send it today.", false},
        Case{u"hey can you uh take a look no rush", u"Hey, can you take a look? No rush.", true},
        Case{u"um so you know, the build is like, ready", u"So the build is ready.", true},
        Case{u"那个，我们明天发布", u"我们明天发布", true}, Case{u"嗯，我们可能明天发布", u"我们可能明天发布", true},
        Case{u"I like the new build.", u"I the new build.", false},
        Case{u"the the plan is is fine", u"The plan is fine.", true},
        Case{u"Canadian, Canadian team", u"Canadian team", true}, Case{u"I, I think so", u"I think so", true},
        Case{u"我我觉得可以", u"我觉得可以", true}, Case{u"He had had enough.", u"He had enough.", false},
        Case{u"very very good", u"very good", false}, Case{u"我们考虑考虑", u"我们考虑", false},
        Case{u"他买了苹果，苹果很甜", u"他买了苹果很甜", false},
        Case{u"Send report to group.", u"Send the report to the group.", true},
        Case{u"the results is good and they was happy", u"The results are good and they were happy.", true},
        Case{u"I have a answer", u"I have an answer.", true}, Case{u"send it", u"send the a an the it", false},
        Case{u"send it", u"send the a an it", true}, Case{u"send it to them", u"send it for them", false},
        Case{u"it is in the box", u"it is on the box", false}, Case{u"is this ready", u"This is ready.", false},
        Case{u"Is the build done", u"The build is done.", false}, Case{u"log the event", u"Log the events.", true},
        Case{u"send an e mail", u"Send an email.", true},
        Case{u"some of the times it fails", u"Sometimes it fails.", true}, Case{u"one", u"ones", false},
        Case{u"we can not ship it today", u"We cannot ship it today.", true}, Case{u"I am here", u"I'm here.", true},
        Case{u"it is fine", u"It's fine.", true}, Case{u"do not skip", u"skip", false},
        Case{u"skip", u"don't skip", false}, Case{u"领导整天在换。", u"领导很少换。", false},
        Case{u"meet at 3 actually no make that 3:30", u"Meet at 3:30.", true}, Case{u"um uh", u"", true},
        Case{u"", u"", true}, Case{u"a b c d e f g h i j k", u"", false}));

TEST(NearVerbatimTest, ClockTimesTokenizeAlike)
{
    for (const QString& text : {u"6pm"_s, u"6 pm"_s, u"6 PM"_s, u"6 p.m."_s}) {
        const auto tokens = NearVerbatim::tokens(text);
        ASSERT_EQ(tokens.size(), 2u) << text.toStdString();
        EXPECT_EQ(tokens[0].text, u"6"_s);
        EXPECT_EQ(tokens[1].text, u"pm"_s);
    }
}

TEST(NearVerbatimTest, TokensKeepRangesAndSplitContractions)
{
    const QString text = u"Doesn't p95 3:30 𠀀好"_s;
    const auto tokens = NearVerbatim::tokens(text);
    QStringList texts;
    for (const auto& t : tokens)
        texts << t.text;
    EXPECT_EQ(texts, (QStringList{u"does"_s, u"not"_s, u"p95"_s, u"3"_s, u"30"_s, u"𠀀"_s, u"好"_s}));
    EXPECT_EQ(tokens[0].range, tokens[1].range);
    EXPECT_EQ(text.mid(tokens[5].range.start, tokens[5].range.length), u"𠀀"_s);
}

TEST(NearVerbatimTest, StemSets)
{
    EXPECT_TRUE(NearVerbatim::stemSet(u"running"_s).contains(u"run"_s));
    EXPECT_TRUE(NearVerbatim::stemSet(u"tried"_s).contains(u"try"_s));
    EXPECT_EQ(NearVerbatim::stemSet(u"one"_s), (QSet<QString>{u"one"_s}));
    EXPECT_EQ(NearVerbatim::stemSet(u"never"_s), (QSet<QString>{u"never"_s}));
    EXPECT_EQ(NearVerbatim::stemSet(u"p95"_s), (QSet<QString>{u"p95"_s}));
}

TEST(NearVerbatimTest, CountsFarApartFailBeforeSearching)
{
    std::vector<NearVerbatim::Token> source(12, NearVerbatim::Token{u"x"_s, {}, false, false});
    EXPECT_FALSE(NearVerbatim::align(source, {}));
}
}
