#include "layout/LayoutStructure.h"

#include "LayoutTestSupport.h"

namespace {
class LetterLayoutTest : public LayoutTest { };

TEST_F(LetterLayoutTest, SpansAreTrimmedSentencesWithTheirRanges)
{
    const QString text = u"  Check the logs.  Update the docs.\n"_s;
    const auto all = LayoutStructure::spans(text);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (LayoutStructure::Span{2, 15, u"Check the logs."_s}));
    EXPECT_EQ(text.mid(all[1].start, all[1].length), u"Update the docs."_s);
    const auto part = LayoutStructure::spans(text, std::pair<qsizetype, qsizetype>{19, 16});
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0].start, 19);
}

TEST_F(LetterLayoutTest, LettersSaidInOneParagraph)
{
    const auto parse
        = [](const QString& text) { return LayoutStructure::parseLetter(LayoutStructure::spans(text), text); };

    const auto french = parse(u"Bonjour madame la directrice, la facture est jointe. Merci, Anne Dubois."_s);
    ASSERT_TRUE(french);
    EXPECT_EQ(french->greeting, u"Bonjour madame la directrice,"_s);
    ASSERT_EQ(french->body.size(), 1u);
    EXPECT_EQ(french->body[0].text, u"la facture est jointe."_s);
    EXPECT_EQ(french->closing, u"Merci,\nAnne Dubois."_s);

    const auto plain = parse(u"Hi team, the deck is attached. It is short. Thanks."_s);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->body.size(), 2u);
    EXPECT_EQ(plain->closing, u"Thanks."_s);

    // The closing pattern takes only capitalised names, so a Chinese
    // sign-off counts without its name.
    const auto chinese = parse(u"你好王芳，会议改到下午。谢谢。"_s);
    ASSERT_TRUE(chinese);
    EXPECT_EQ(chinese->greeting, u"你好王芳，"_s);
    EXPECT_EQ(chinese->closing, u"谢谢。"_s);
    EXPECT_FALSE(parse(u"你好王芳，会议改到下午。谢谢，李明。"_s));

    EXPECT_FALSE(parse(u"Hi team, the deck is attached. Thanks Anna."_s)); // a name without a comma
    EXPECT_FALSE(parse(u"Hi team! Thanks."_s)); // no body
    EXPECT_FALSE(parse(u"The deck is attached. Thanks."_s)); // no greeting
}
}
