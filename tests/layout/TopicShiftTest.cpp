#include "layout/LayoutIntent.h"

#include "LayoutTestSupport.h"

namespace {
class TopicShiftTest : public LayoutTest { };

TEST_F(TopicShiftTest, MarkersOpenTheSentence)
{
    const std::vector<std::pair<QString, QString>> found{
        {u"Another thing: can you review it?"_s, u"another thing"_s},
        {u"By the way, it works."_s, u"by the way"_s},
        {u"And another thing, it works."_s, u"another thing"_s},
        {u"The other thing is hiring."_s, u"the other thing"_s},
        {u"另外，测试一次。"_s, u"另外"_s},
        {u"Par ailleurs, ça marche."_s, u"par ailleurs"_s},
    };
    for (const auto& [sentence, marker] : found)
        EXPECT_EQ(LayoutIntent::strongTopicShiftMarker(sentence), marker) << sentence.toStdString();
    for (const QString& s : {u"Also, it works."_s, u"As for the page, it works."_s, u"Anyway, it works."_s,
                             u"Anothering is odd."_s, u"We did another thing today."_s, u"“By the way” is a phrase."_s})
        EXPECT_FALSE(LayoutIntent::opensWithStrongTopicShift(s)) << s.toStdString();
}

TEST_F(TopicShiftTest, QualifyingRule)
{
    const std::vector<std::pair<QString, QSet<QString>>> cases{
        {u"Check the logs. Update the docs. By the way, the release is tomorrow."_s, {}},
        {u"Check the logs. Update the docs. By the way, is the release tomorrow?"_s, {u"by the way"_s}},
        {u"Check the logs. Update the docs. By the way, the release is tomorrow. It ships at noon."_s,
         {u"by the way"_s}},
        {u"The upload works. By the way, is the release tomorrow? It ships at noon."_s, {}},
        {u"The upload works. The timeout is fixed. By the way, the release is tomorrow. It ships at noon. Another thing, the budget is due. Finance needs it Friday."_s,
         {u"by the way"_s, u"another thing"_s}},
        {u"Hi team, the upload works. The timeout is fixed. By the way, the release is tomorrow. Thanks, Anna"_s, {}},
        {u"Hi team, the upload works. The timeout is fixed. By the way, is the release tomorrow? Thanks, Anna"_s,
         {u"by the way"_s}},
    };
    for (const auto& [transcript, markers] : cases)
        EXPECT_EQ(LayoutIntent::qualifyingTopicShiftMarkersOfTranscript(transcript), markers)
            << transcript.toStdString();
    EXPECT_TRUE(LayoutIntent::transcriptHasSentenceOpeningWith(u"Done. By the way, ok."_s, u"by the way"_s));
    EXPECT_FALSE(LayoutIntent::transcriptHasSentenceOpeningWith(u"Done. By the way, ok."_s, u"另外"_s));
    EXPECT_FALSE(LayoutIntent::opensTopicShiftTail({u"x"_s}, 3));
}
}
