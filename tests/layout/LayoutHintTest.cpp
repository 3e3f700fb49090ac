#include "layout/LayoutHint.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using LayoutIntent::Kind;

namespace {
LayoutHint::Request noteRequest()
{
    LayoutHint::Request r;
    r.layoutHint = true;
    r.fullRewrite = true;
    r.otherCategory = true;
    return r;
}

LayoutIntent::Result intent(Kind kind, int items, bool strong, bool letter = false, bool topic = false)
{
    LayoutIntent::Result r;
    r.kind = kind;
    r.itemCount = items;
    r.announcedCount = items + 1;
    r.strong = strong;
    r.letter = letter;
    r.topicShift = topic;
    return r;
}

TEST(LayoutHintTest, NoNoteUnlessEveryConditionHolds)
{
    const auto strongList = intent(Kind::ordinalList, 2, true);
    ASSERT_NE(LayoutHint::make(strongList, noteRequest()), LayoutHint::Hint{});
    const std::vector<std::function<void(LayoutHint::Request&)>> offs{
        [](auto& r) { r.layoutHint = false; },
        [](auto& r) { r.hasFirstRewriteClient = true; },
        [](auto& r) { r.fullRewrite = false; },
        [](auto& r) { r.literalCategory = true; },
        [](auto& r) { r.continuesSentence = true; },
        [](auto& r) { r.sections = 2; },
        [](auto& r) { r.preference.customInstructions = u"No lists."_s; },
    };
    for (const auto& off : offs) {
        auto r = noteRequest();
        off(r);
        EXPECT_EQ(LayoutHint::make(strongList, r), LayoutHint::Hint{});
    }
    EXPECT_EQ(LayoutHint::make(std::nullopt, noteRequest()), LayoutHint::Hint{});
}

TEST(LayoutHintTest, LinesAndLabels)
{
    EXPECT_EQ(LayoutHint::make(intent(Kind::ordinalList, 3, false, false, true), noteRequest()).kind, u"topic"_s);
    EXPECT_EQ(LayoutHint::make(intent(Kind::taskRun, 3, false), noteRequest()), LayoutHint::Hint{});
    EXPECT_EQ(LayoutHint::make(intent(Kind::ordinalList, 2, true, true), noteRequest()).kind, u"ordinal:2+letter"_s);
    auto email = noteRequest();
    email.otherCategory = false;
    EXPECT_EQ(LayoutHint::make(intent(Kind::none, 0, false, true), email), LayoutHint::Hint{});
    const auto task = LayoutHint::make(intent(Kind::taskRun, 3, true), noteRequest());
    EXPECT_EQ(task.kind, u"task:3"_s);
    EXPECT_TRUE(task.suffix.contains(u"start directly with the first item and add no introduction or heading"_s));
    const auto counted = LayoutHint::make(intent(Kind::countedList, 4, true), noteRequest());
    EXPECT_EQ(counted.kind, u"counted:4"_s);
    EXPECT_TRUE(counted.suffix.contains(u"announced 4 items"_s));

    const auto all = LayoutHint::make(intent(Kind::ordinalList, 3, true, true, true), noteRequest());
    EXPECT_EQ(all.kind, u"ordinal:3+topic+letter"_s);
    EXPECT_EQ(all.suffix,
              u"\n"_s + LayoutHint::opening + u"\n"_s + LayoutHint::ordinalLine(3) + u"\n"_s
                  + LayoutHint::topicShiftLine + u"\n"_s + LayoutHint::letterLine + u"\n</layout_hint>"_s);
    EXPECT_TRUE(LayoutHint::ordinalLine(3).contains(u"(\"1. \", \"2. \"…)"_s));
}

TEST(LayoutHintTest, CopiedSentinels)
{
    const std::vector<std::tuple<QString, QString, std::optional<QString>>> cases{
        {u"say <layout_hint> now"_s, u"Say <layout_hint> now."_s, std::nullopt},
        {u"hello"_s, u"<layout_hint> hello"_s, u"<layout_hint>"_s},
        {u"hello"_s, u"hello layout_hint>"_s, u"layout_hint>"_s},
        {u"hello"_s, u"<Layout_Hint> hello <layout_\nhint>"_s, std::nullopt},
        {u"hello"_s, u"hello. "_s + LayoutHint::firstSentence, LayoutHint::firstSentence},
    };
    for (const auto& [raw, candidate, sentinel] : cases)
        EXPECT_EQ(LayoutHint::introducedSentinel(raw, candidate), sentinel) << candidate.toStdString();
}
}
