#include "layout/LayoutIntent.h"

#include "LayoutTestSupport.h"

namespace {
class AfterthoughtTest : public LayoutTest { };

TEST_F(AfterthoughtTest, AfterthoughtOpeners)
{
    for (const QString& s :
         {u"Oh, and send it tomorrow."_s, u"Oh and send it."_s, u"Oh, also send it."_s, u"One more thing, send it."_s,
          u"And one more thing: send it."_s, u"Also, send it."_s, u"And also send it."_s, u"By the way, send it."_s,
          u"Plus, send it."_s, u"Oh, et envoie-le."_s, u"Aussi, envoie-le."_s, u"Une dernière chose, envoie-le."_s,
          u"哦对了，明天之前发。"_s, u"另外，测试一次。"_s, u"  Also, send it."_s})
        EXPECT_TRUE(LayoutIntent::opensWithAfterthought(s)) << s.toStdString();
    for (const QString& s : {u"Oh, send it."_s, u"Also send it."_s, u"Send it also."_s, u"Andrew sent it."_s,
                             u"\"Also, send it\" he said."_s})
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

namespace {
class CountPhraseTest : public LayoutTest { };

TEST_F(CountPhraseTest, AnnouncedCountsAndIntroductions)
{
    const std::vector<std::pair<QString, std::optional<int>>> counts{
        {u"I need two quick things."_s, 2},
        {u"J'ai deux affaires."_s, 2},
        {u"我有三件事。"_s, 3},
        {u"We have 10 issues."_s, 10},
        {u"Let's pick two goals."_s, std::nullopt},
        {u"I have a few questions."_s, std::nullopt},
        {u"Say \"two things\" twice."_s, std::nullopt},
        {u"One thing."_s, std::nullopt},
        {u"Eleven things."_s, std::nullopt},
    };
    for (const auto& [text, value] : counts)
        EXPECT_EQ(LayoutIntent::countPhraseValue(text), value) << text.toStdString();

    for (const QString& s : {u"I need two things."_s, u"We have a few asks."_s, u"Here are the steps."_s,
                             u"I've got three questions."_s, u"J'ai deux affaires."_s, u"我有三件事。"_s,
                             u"So, I need help."_s, u"Two things."_s, u"Um, can you do this?"_s})
        EXPECT_TRUE(LayoutIntent::isNeedIntro(s)) << s.toStdString();
    for (const QString& s : {u"The quote is forty-five thousand."_s, u"It went well."_s})
        EXPECT_FALSE(LayoutIntent::isNeedIntro(s)) << s.toStdString();
}
}
