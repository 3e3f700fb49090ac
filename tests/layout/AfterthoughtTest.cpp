#include "layout/LayoutIntent.h"

#include "LayoutTestServices.h"

namespace {
class AfterthoughtTest : public LayoutTest {};

TEST_F(AfterthoughtTest, AfterthoughtOpeners)
{
    for (const QString& s : { u"Oh, and send it tomorrow."_s, u"Oh and send it."_s, u"Oh, also send it."_s,
             u"One more thing, send it."_s, u"And one more thing: send it."_s, u"Also, send it."_s, u"And also send it."_s,
             u"By the way, send it."_s, u"Plus, send it."_s, u"Oh, et envoie-le."_s, u"Aussi, envoie-le."_s,
             u"Une dernière chose, envoie-le."_s, u"哦对了，明天之前发。"_s, u"另外，测试一次。"_s, u"  Also, send it."_s })
        EXPECT_TRUE(LayoutIntent::opensWithAfterthought(s)) << s.toStdString();
    for (const QString& s : { u"Oh, send it."_s, u"Also send it."_s, u"Send it also."_s, u"Andrew sent it."_s,
             u"\"Also, send it\" he said."_s })
        EXPECT_FALSE(LayoutIntent::opensWithAfterthought(s)) << s.toStdString();
}

TEST_F(AfterthoughtTest, BackReferencesAndQuestions)
{
    EXPECT_TRUE(LayoutIntent::refersBackToOneItem(u"Also, update its explanation."_s));
    EXPECT_TRUE(LayoutIntent::refersBackToOneItem(u"另外，更新它的说明。"_s));
    EXPECT_FALSE(LayoutIntent::refersBackToOneItem(u"另外，更新页脚的说明。"_s));
    EXPECT_FALSE(LayoutIntent::refersBackToOneItem(u"It's done."_s));
    EXPECT_TRUE(LayoutIntent::isQuestion(u"Is the build green?"_s));
    EXPECT_TRUE(LayoutIntent::isQuestion(u"另外，你能看一下账单页面吗？"_s));
    EXPECT_TRUE(LayoutIntent::isQuestion(u"He asked “is it done?”"_s));
    EXPECT_FALSE(LayoutIntent::isQuestion(u"Ship it!"_s));
    EXPECT_TRUE(LayoutIntent::endsWithQuestionOrExclamation(u"Ship it!"_s));
    EXPECT_TRUE(LayoutIntent::endsWithQuestionOrExclamation(u"发吧！"_s));
    EXPECT_FALSE(LayoutIntent::endsWithQuestionOrExclamation(u"Ship it."_s));
}
}
