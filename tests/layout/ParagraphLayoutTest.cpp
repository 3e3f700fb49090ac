#include "layout/ParagraphLayout.h"

#include "LayoutTestSupport.h"

namespace {
struct SplitCase {
    QString text;
    QStringList sentences;
};

class ParagraphSplitTest : public LayoutTest { };

TEST_F(ParagraphSplitTest, CutsAtSentenceEndsOnly)
{
    const std::vector<SplitCase> cases{
        {u"Check the logs. Update the docs."_s, {u"Check the logs. "_s, u"Update the docs."_s}},
        {u"Version 2.5 is out. Ship it."_s, {u"Version 2.5 is out. "_s, u"Ship it."_s}},
        {u"No. 5 is next. Then stop."_s, {u"No. 5 is next. "_s, u"Then stop."_s}},
        {u"We meet at 3 p.m. Monday. Bring the notes."_s, {u"We meet at 3 p.m. Monday. "_s, u"Bring the notes."_s}},
        {u"Ask for plan B. Then decide."_s, {u"Ask for plan B. Then decide."_s}},
        {u"Ship it early, e.g. Monday. Then stop."_s, {u"Ship it early, e.g. Monday. "_s, u"Then stop."_s}},
        {u"Is it done? yes it is."_s, {u"Is it done? yes it is."_s}},
        {u"Is it done? 3 are left."_s, {u"Is it done? "_s, u"3 are left."_s}},
        {u"He said ‘stop.’ Then he left."_s, {u"He said ‘stop.’ "_s, u"Then he left."_s}},
        {u"He said “stop.” Then he left."_s, {u"He said “stop.” "_s, u"Then he left."_s}},
        {u"He said \"stop!\" Then he left."_s, {u"He said \"stop!\" "_s, u"Then he left."_s}},
        {u"He said “stop. Now.” Then he left."_s, {u"He said “stop. Now.” "_s, u"Then he left."_s}},
        {u"他说「走吧。」然后离开了。"_s, {u"他说「走吧。」"_s, u"然后离开了。"_s}},
        {u"我们周四上线。大家觉得可以吗？"_s, {u"我们周四上线。"_s, u"大家觉得可以吗？"_s}},
        {u"Open `a. B` now. Then stop."_s, {u"Open `a. B` now. "_s, u"Then stop."_s}},
        {u"Read notes.txt. Then stop."_s, {u"Read notes.txt. "_s, u"Then stop."_s}},
        {u"no terminator here"_s, {u"no terminator here"_s}},
        {u" \t "_s, {}},
        {QString(), {}},
        {u"Mixed 中文 and English. 然后继续。Done."_s, {u"Mixed 中文 and English. "_s, u"然后继续。"_s, u"Done."_s}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParagraphLayout::split(c.text), c.sentences) << c.text.toStdString();
        if (!c.sentences.isEmpty()) {
            EXPECT_TRUE(c.text.startsWith(c.sentences.join(QString())));
        }
    }
}

TEST_F(ParagraphSplitTest, LengthAndLongness)
{
    EXPECT_EQ(ParagraphLayout::weightedLength(u"ab中"_s), 5);
    EXPECT_EQ(ParagraphLayout::weightedLength(u"e\u0301"_s), 1);
    EXPECT_FALSE(ParagraphLayout::isLong(QString(600, u'x')));
    EXPECT_TRUE(ParagraphLayout::isLong(QString(601, u'x')));
    EXPECT_TRUE(ParagraphLayout::isLong(QString(201, u'中')));
    // Seven sentences: long from a length of 300 on.
    const auto seven = [](int length) {
        QString text;
        for (int i = 0; i < 6; ++i)
            text += u"A"_s + QString(38, u'x') + u". "_s;
        return text + u"A"_s + QString(length - text.size() - 2, u'x') + u"."_s;
    };
    ASSERT_EQ(seven(300).size(), 300);
    ASSERT_EQ(ParagraphLayout::split(seven(300)).size(), 7);
    EXPECT_TRUE(ParagraphLayout::isLong(seven(300)));
    EXPECT_FALSE(ParagraphLayout::isLong(seven(299)));
}

TEST_F(ParagraphSplitTest, OpeningWords)
{
    for (const QString& s : {u"Also, check the logs."_s, u"AND ALSO check the logs."_s, u"Also-ran horses"_s,
                             u"  另外我们"_s, u"And by the way, it works."_s})
        EXPECT_TRUE(ParagraphLayout::startsWithMarker(s)) << s.toStdString();
    for (const QString& s : {u"Alsoran horses"_s, u"and then we left"_s, u"We also left."_s})
        EXPECT_FALSE(ParagraphLayout::startsWithMarker(s)) << s.toStdString();
    for (const QString& s :
         {u"Could you send it?"_s, u"And, can we talk?"_s, u"Please, send"_s, u"so we need to go"_s, u"I need it"_s})
        EXPECT_TRUE(ParagraphLayout::startsWithRequest(s)) << s.toStdString();
    for (const QString& s : {u"Canyon trip"_s, u"and so can you"_s, u"Pleased to meet"_s})
        EXPECT_FALSE(ParagraphLayout::startsWithRequest(s)) << s.toStdString();
}

TEST_F(ParagraphSplitTest, SpokenBreaks)
{
    for (const QString& s : {u"one new paragraph two"_s, u"Next line please"_s, u"好的换行再说"_s, u"a\nb"_s,
                             u"puis nouveau paragraphe"_s})
        EXPECT_TRUE(ParagraphLayout::hasSpokenBreak(s)) << s.toStdString();
    EXPECT_FALSE(ParagraphLayout::hasSpokenBreak(u"add a newline here"_s));
}

TEST_F(ParagraphSplitTest, ListIntroductionSeparation)
{
    EXPECT_EQ(ParagraphLayout::separatingListIntro(
                  u"We shipped the fix last night. Here is what is left:\n- Update the docs.\n- Restart the worker."_s),
              u"We shipped the fix last night.\n\nHere is what is left:\n- Update the docs.\n- Restart the worker."_s);
    for (const QString& kept : {u"I need two things:\n- Docs.\n- Worker."_s, u"Hi team, here it is:\n- Docs."_s,
                                u"One line only. No list here:"_s, u"Done. Not an intro.\n- Docs."_s})
        EXPECT_EQ(ParagraphLayout::separatingListIntro(kept), kept);
}
}
