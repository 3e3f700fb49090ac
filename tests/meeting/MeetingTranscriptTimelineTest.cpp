#include "meeting/input/MeetingTranscriptTimeline.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Segment {
    QString id;
    std::optional<QString> speakerID;
    QString text;
    qint64 startMilliseconds = 0;
    qint64 endMilliseconds = 0;
};

struct Turn {
    QString id;
    std::optional<QString> speakerID;
    QString text;
};

using Track = MeetingTranscriptTimeline::Track<Segment>;

Segment segment(const QString& id, qint64 start)
{
    return {.id = id,
            .speakerID = id.section(u':', 0, 0) + u"-speaker"_s,
            .text = u"said "_s + id,
            .startMilliseconds = start,
            .endMilliseconds = start + 500};
}

QStringList idsOf(const std::vector<Track>& tracks)
{
    QStringList ids;
    for (const Turn& turn : MeetingTranscriptTimeline::turns<Turn>(tracks))
        ids << turn.id;
    return ids;
}

TEST(MeetingTranscriptTimeline, OrdersTurnsByMeetingTime)
{
    struct Case {
        const char* name;
        std::vector<Track> tracks;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"no tracks", {}, {}},
        {"one track keeps time order",
         {{.origin = 10, .segments = {segment(u"mic:2"_s, 3000), segment(u"mic:1"_s, 1000)}}},
         {u"mic:1"_s, u"mic:2"_s}},
        {"equal times: the first-listed track first",
         {{.origin = 10, .segments = {segment(u"mic:1"_s, 1000)}},
          {.origin = 10, .segments = {segment(u"app:1"_s, 1000)}}},
         {u"mic:1"_s, u"app:1"_s}},
        {"equal times in one track: id text order whatever the arrival",
         {{.origin = 0, .segments = {segment(u"mic:b"_s, 500), segment(u"mic:a"_s, 500), segment(u"mic:c"_s, 500)}}},
         {u"mic:a"_s, u"mic:b"_s, u"mic:c"_s}},
        {"a later origin shifts the whole track",
         {{.origin = 100, .segments = {segment(u"mic:1"_s, 0), segment(u"mic:2"_s, 3000)}},
          {.origin = 102.5, .segments = {segment(u"app:1"_s, 1000)}}},
         {u"mic:1"_s, u"mic:2"_s, u"app:1"_s}},
        {"an earlier origin puts its turns first",
         {{.origin = 100, .segments = {segment(u"mic:1"_s, 500)}},
          {.origin = 99, .segments = {segment(u"app:1"_s, 1000)}}},
         {u"app:1"_s, u"mic:1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(c.tracks), c.expected);
    }
}

TEST(MeetingTranscriptTimeline, TurnsCarryTheSegmentsSpeakerAndText)
{
    Segment unlabelled = segment(u"app:7"_s, 0);
    unlabelled.speakerID.reset();
    const auto turns = MeetingTranscriptTimeline::turns<Turn>(
        std::vector<Track>{{.origin = 1, .segments = {segment(u"mic:1"_s, 0), unlabelled}}});
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0].id, u"app:7"_s);
    EXPECT_FALSE(turns[0].speakerID.has_value());
    EXPECT_EQ(turns[0].text, u"said app:7"_s);
    EXPECT_EQ(turns[1].speakerID, u"mic-speaker"_s);
}

}
