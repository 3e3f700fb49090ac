#include "layout/ParagraphLayout.h"

#include "LayoutTestSupport.h"

namespace {
class ParagraphPassTest : public LayoutTest {
protected:
    // Every pass keeps the words and their order.
    QString laidOut(const QString& text, bool prose, const std::optional<QString>& transcript = std::nullopt)
    {
        const QString out = ParagraphLayout::apply(text, prose, transcript);
        EXPECT_EQ(wordsOf(out), wordsOf(text)) << text.toStdString();
        return out;
    }
};

const QString splitMessage
    = u"The build is green. We ship today. Docs are done.\n\nThe team is ready. QA signed off. Release notes are out."_s;

TEST_F(ParagraphPassTest, ShortMessageIsJoined)
{
    EXPECT_EQ(
        laidOut(splitMessage, true),
        u"The build is green. We ship today. Docs are done. The team is ready. QA signed off. Release notes are out."_s);
    EXPECT_EQ(laidOut(u"我们周四上线。\n\n大家觉得可以吗？"_s, true), u"我们周四上线。大家觉得可以吗？"_s);
    EXPECT_EQ(laidOut(splitMessage, false), splitMessage);
    EXPECT_EQ(laidOut(splitMessage, true, u"the build is green new paragraph the team is ready"_s), splitMessage);
    EXPECT_EQ(laidOut(u"Ship it.\n\nThanks.\n"_s, true), u"Ship it. Thanks.\n"_s);
}

TEST_F(ParagraphPassTest, ParagraphsThatStayApart)
{
    const QStringList kept{
        u"Hi there,\n\nThe deck is attached."_s,
        u"Hey team!\n\nThe deck is attached."_s,
        u"The deck is attached.\n\nThanks!"_s,
        u"The deck is attached.\n\nBest,\nAnna"_s,
        u"Here it is.\n\n- Update the docs."_s,
        u"Design sync\n\nWe meet at noon."_s,
        u"Here is the plan:\n\nWe meet at noon."_s,
        u"One. Two. Three. Four.\n\nFive. Six. Seven."_s,
        QString(400, u'x') + u".\n\n"_s + QString(301, u'y') + u"."_s,
    };
    for (const QString& text : kept)
        EXPECT_EQ(laidOut(text, true), text) << text.toStdString();
}

TEST_F(ParagraphPassTest, SpokenTopicShiftKeepsTheWritersParagraph)
{
    const QString transcript
        = u"The upload works. The timeout is fixed. By the way, the release is tomorrow. It ships at noon."_s;
    const QString shifted
        = u"The upload works. The timeout is fixed.\n\nBy the way, the release is tomorrow. It ships at noon."_s;
    EXPECT_EQ(laidOut(shifted, true, transcript), shifted);
    const QString elsewhere
        = u"The upload works.\n\nThe timeout is fixed. By the way, the release is tomorrow. It ships at noon."_s;
    EXPECT_EQ(laidOut(elsewhere, true, transcript),
              u"The upload works. The timeout is fixed. By the way, the release is tomorrow. It ships at noon."_s);
}

TEST_F(ParagraphPassTest, LongLineBreaksAtMarkers)
{
    const QString filler = QString(80, u'x');
    QStringList sentences;
    for (int i = 0; i < 7; ++i)
        sentences << (i == 3 ? u"As for the budget, it is "_s : u"We talked about "_s) + filler + u"."_s;
    const QString line = sentences.join(u' ');
    ASSERT_GT(ParagraphLayout::weightedLength(line), 600);
    const QString out = laidOut(line, false);
    EXPECT_EQ(out, sentences.mid(0, 3).join(u' ') + u"\n\n"_s + sentences.mid(3).join(u' '));

    // Never before the second sentence, nor leaving one sentence at the end.
    EXPECT_TRUE(ParagraphLayout::breaks({u"A. "_s, u"Also b. "_s, u"C. "_s, u"D. "_s, u"Also e."_s}, false).empty());
    EXPECT_EQ(ParagraphLayout::breaks({u"A. "_s, u"B. "_s, u"Also c. "_s, u"D. "_s}, false), std::vector<int>{2});
    // A run of requests stays together; only a request after a non-request breaks.
    EXPECT_EQ(ParagraphLayout::breaks({u"A. "_s, u"B. "_s, u"Please c. "_s, u"Please d. "_s, u"E. "_s, u"F."_s}, true),
              std::vector<int>{2});
    EXPECT_EQ(laidOut(u"1. Check logs 2. Update docs "_s + QString(700, u'z'), false),
              u"1. Check logs 2. Update docs "_s + QString(700, u'z'));
}

TEST_F(ParagraphPassTest, LongParagraphsInMultiLineText)
{
    const QString para = u"We met. We talked. Then we ate. Also the budget is due. It is big. Finance wants it."_s;
    const QString text = u"Intro line.\n"_s + para;
    EXPECT_EQ(
        ParagraphLayout::splitLongParagraphs(text),
        u"Intro line.\nWe met. We talked. Then we ate.\n\nAlso the budget is due. It is big. Finance wants it."_s);
    const QString noMarker
        = u"Intro line.\nWe met. We talked. Then we ate. The budget is due. It is big. Finance wants it."_s;
    EXPECT_EQ(ParagraphLayout::splitLongParagraphs(noMarker), noMarker);
    const QString few = u"A b.\nWe met. We talked. Also it. Done now. Ok."_s;
    EXPECT_EQ(ParagraphLayout::splitLongParagraphs(few), few);
    EXPECT_EQ(
        laidOut(text, true),
        u"Intro line.\nWe met. We talked. Then we ate.\n\nAlso the budget is due. It is big. Finance wants it."_s);
}

TEST_F(ParagraphPassTest, FragmentsRejoinWhenTheTranscriptSaysSo)
{
    const QString transcript = u"so we need someone to check the logs"_s;
    EXPECT_EQ(laidOut(u"We need someone\n\nto check the logs."_s, true, transcript),
              u"We need someone to check the logs."_s);
    EXPECT_EQ(laidOut(u"We need someone\n\nTo check the logs."_s, true, transcript),
              u"We need someone\n\nTo check the logs."_s);
    EXPECT_EQ(
        laidOut(u"We need someone\n\nto check the logs."_s, true, u"we need someone urgently to check the logs"_s),
        u"We need someone\n\nto check the logs."_s);
}

TEST_F(ParagraphPassTest, BadInputKeepsWords)
{
    QString longSentence;
    while (longSentence.size() < 20000)
        longSentence += u"word, "_s;
    const QStringList inputs{QString(),
                             u"   "_s,
                             longSentence,
                             u"1. 2. 2. 4."_s,
                             u"12 34 56. 78!"_s,
                             u"他说“好的，我们 ship 它”。Then stop. “Nested ‘quotes’ here.”"_s,
                             u"Dear Anna,\n\nBest,\nBob"_s};
    for (const QString& text : inputs) {
        laidOut(text, true, text);
        laidOut(text, false);
    }
}
}
