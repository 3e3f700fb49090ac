#include "layout/LayoutIntent.h"

#include "LayoutTestSupport.h"

namespace {
class LetterDetectionTest : public LayoutTest { };

TEST_F(LetterDetectionTest, GreetingsWithARealAddressee)
{
    const QStringList greetings{u"Dear Hiring Manager, the form is attached."_s,
                                u"Dear sir, the form is attached."_s,
                                u"Hi everyone, the deck is attached."_s,
                                u"Hi there, the deck is attached."_s,
                                u"Hey guys, the deck is attached."_s,
                                u"Hey you guys, the deck is attached."_s,
                                u"Hello again, the deck is attached."_s,
                                u"Good afternoon everyone, the build is green."_s,
                                u"Hi my friends, the deck is attached."_s,
                                u"Bonjour monsieur, la facture est jointe."_s,
                                u"Bonjour madame la directrice, la facture est jointe."_s,
                                u"Bonjour monsieur le président, la facture est jointe."_s,
                                u"Bonjour mon cher collègue, la facture est jointe."_s,
                                u"Bonjour chers collègues, la maquette est prête."_s,
                                u"Bonjour à toutes et à tous, la maquette est prête."_s,
                                u"Coucou la gang, la maquette est prête."_s,
                                u"您好各位领导和同事，会议改到下午。"_s,
                                u"你好各位同事们，会议改到下午。"_s,
                                u"你好王芳，会议改到下午。"_s,
                                u"您好尊敬的李明，会议改到下午。"_s};
    for (const QString& s : greetings) {
        const auto length = LayoutIntent::greetingLength(s);
        ASSERT_TRUE(length) << s.toStdString();
        const QChar before = s.at(*length - 1);
        EXPECT_TRUE(before == u' ' || before == u'，') << s.toStdString();
    }
    EXPECT_EQ(LayoutIntent::greetingLength(u"Hi team!"_s), 8);
    EXPECT_EQ(LayoutIntent::greetingLength(u"你好大家！"_s), 5);
}

TEST_F(LetterDetectionTest, SentencesThatOnlyStartWithAGreetingWord)
{
    const QStringList refused{u"Hi-five the team, then check the scaler."_s,
                              u"Hello-world samples crash, so revert it."_s,
                              u"Salut-ciao, c'est fini."_s,
                              u"Hey you guys are late, so start now."_s,
                              u"Bonjour est un mot, alors garde-le."_s,
                              u"Hi Res exports are blurry, so check the scaler."_s,
                              u"Hey team-lead approval is pending"_s,
                              u"Hi all-hands notes are attached, so read them."_s,
                              u"Hello all-in-one printers are jammed, so call IT."_s,
                              u"Hi team's dashboard is down, so check it."_s,
                              u"Dear all users must reset passwords, so send the notice."_s,
                              u"Hey my bad, the link was wrong."_s,
                              u"Hello World crashes on launch, so revert the change."_s,
                              u"你好世界示例崩溃了，所以回滚一下。"_s,
                              u"Hi I'm Anna, nice to meet you."_s,
                              u"你好像搞错了，请再检查一下。"_s,
                              u"你好看一下这个文件，明天给我反馈。"_s,
                              u"Hi Anna Bob Carl Dan Eve Fay Gus Hal Ida Jo Kim, hello."_s,
                              u"Hi Anna. Bob, the deck."_s};
    for (const QString& s : refused)
        EXPECT_FALSE(LayoutIntent::greetingLength(s)) << s.toStdString();
}

TEST_F(LetterDetectionTest, ClosingSentences)
{
    for (const QString& s : {u"Thanks."_s, u"merci"_s, u"谢谢"_s, u"Best regards, Anna Smith"_s, u"Cheers, Bob"_s,
                             u"Cordialement, Marie"_s, u"Thank you Anna Maria Lopez."_s})
        EXPECT_TRUE(LayoutIntent::isClosingSentence(s)) << s.toStdString();
    for (const QString& s : {u"Thanks, anna"_s, u"Thank you Anna Maria Lopez Diaz."_s, u"Thanks for the help."_s})
        EXPECT_FALSE(LayoutIntent::isClosingSentence(s)) << s.toStdString();
}

TEST_F(LetterDetectionTest, ALetterNeedsBothEnds)
{
    const auto letter = LayoutIntent::sentences(u"Hi team, please review the draft. It is short. Thanks, Anna"_s);
    EXPECT_TRUE(letter.letter);
    EXPECT_EQ(letter.body, (QStringList{u"please review the draft."_s, u"It is short."_s}));
    EXPECT_EQ(letter.all.size(), 3);
    const auto bare = LayoutIntent::sentences(u"Hi team! The draft is ready. Thanks!"_s);
    EXPECT_TRUE(bare.letter);
    EXPECT_EQ(bare.body, QStringList{u"The draft is ready."_s});
    EXPECT_FALSE(LayoutIntent::sentences(u"Hi team, the draft is ready. It is short."_s).letter);
    EXPECT_FALSE(LayoutIntent::sentences(u"The draft is ready. Thanks, Anna"_s).letter);
    EXPECT_FALSE(LayoutIntent::sentences(u"Thanks, Anna"_s).letter);
    EXPECT_FALSE(LayoutIntent::sentences(u"Dear Anna,"_s).letter);
}
}
