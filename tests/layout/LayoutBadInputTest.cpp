// Hostile and odd transcripts through every layout function that exists:
// nothing crashes, and no pass changes, drops or adds a word.
#include "layout/LayoutHint.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutStructure.h"
#include "layout/ParagraphLayout.h"

#include "LayoutTestSupport.h"

namespace {
class LayoutBadInputTest : public LayoutTest { };

QStringList badInputs()
{
    QString longSentence;
    while (longSentence.size() < 20000)
        longSentence += u"and then the next word, "_s;
    QString items = u"Here is the list:\n"_s;
    for (int i = 1; i <= 500; ++i)
        items += u"- Item number "_s + QString::number(i) + u" is here.\n"_s;
    QString numbered;
    for (int i = 1; i <= 500; ++i)
        numbered += QString::number(i) + u". Check part "_s + QString::number(i) + u". "_s;
    return {QString(),
            u"\n\n\n"_s,
            longSentence,
            items,
            numbered,
            u"1. 2. 2. 4."_s,
            u"12 34. 56? 78!"_s,
            u"He said \"she said ‘no “never” ok’ fine\" then left. Done."_s,
            u"Dear Anna,\n\nThanks,\nBob"_s,
            u"Hi team, thanks, Anna"_s,
            u"我们周四上线, ok? 大家觉得可以吗？Yes. 好的。"_s,
            u"Check 中文 and English 混合, then 另外 stop."_s,
            u"。。。！！？？..."_s,
            u"\u200b\u00a0\t"_s,
            QString(3000, u'中')};
}

TEST_F(LayoutBadInputTest, NoCrashAndWordsKept)
{
    for (const QString& text : badInputs()) {
        const QStringList pieces = ParagraphLayout::split(text);
        EXPECT_TRUE(text.startsWith(pieces.join(QString())) || pieces.isEmpty());
        for (const bool prose : {false, true}) {
            EXPECT_EQ(wordsOf(ParagraphLayout::apply(text, prose, text)), wordsOf(text));
            EXPECT_EQ(wordsOf(ParagraphLayout::apply(text, prose)), wordsOf(text));
        }
        EXPECT_EQ(wordsOf(ParagraphLayout::separatingListIntro(text)), wordsOf(text));
        EXPECT_EQ(wordsOf(ParagraphLayout::splitLongParagraphs(text)), wordsOf(text));
        const auto sentences = LayoutIntent::sentences(text);
        LayoutIntent::qualifyingTopicShiftMarkers(LayoutIntent::topicSentences(sentences));
        LayoutIntent::script(text);
        LayoutIntent::classified(text);
        LayoutIntent::greetingLength(text);
        LayoutStructure::inventedHeading(text, text);
        LayoutStructure::wordTokens(text);
        EXPECT_FALSE(LayoutHint::introducedSentinel(text, text));
    }
}

TEST_F(LayoutBadInputTest, ManyItemsAndLongTextsStayLinear)
{
    // 500 sentences on one line, a marker every third: the pass breaks it
    // into paragraphs and keeps every word.
    QString numbered;
    for (int i = 1; i <= 500; ++i)
        numbered += (i % 3 ? u"We check a part. "_s : u"Also check the part. "_s);
    const QString out = ParagraphLayout::apply(numbered.trimmed(), true);
    EXPECT_EQ(wordsOf(out), wordsOf(numbered));
    EXPECT_GT(out.count(u"\n\n"_s), 100);
    EXPECT_FALSE(LayoutIntent::sentences(u"Dear Anna, Thanks, Bob"_s).letter);
}
}
