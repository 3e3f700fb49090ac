#include "meeting/coordinator/MeetingResultAssembly.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using MeetingResultAssembly::Inputs;
using MeetingResultAssembly::Track;
using MeetingSpeakerStreaming::Segment;

namespace {

Segment segment(const QString& id, const QString& speaker, const QString& text, qint64 startMs)
{
    return Segment{.id = id,
                   .speakerID = speaker,
                   .text = text,
                   .startMilliseconds = startMs,
                   .endMilliseconds = startMs + 500,
                   .confidence = std::nullopt};
}

const Track micTrack{.origin = 100.0,
                     .segments = {segment(u"mic:s1"_s, u"mic:1"_s, u"Welcome back."_s, 0),
                                  segment(u"mic:s2"_s, u"mic:1"_s, u"Let us start."_s, 2000)}};
const Track appTrack{.origin = 100.5, .segments = {segment(u"app:s1"_s, u"app:2"_s, u"Thanks for having me."_s, 0)}};

}

TEST(MeetingResultAssemblyTest, MicrophoneBackupThreshold)
{
    struct Case {
        qsizetype mic, relay;
        bool backup;
    };
    for (const Case& c : std::vector<Case>{{36, 24, false},
                                           {37, 24, true},
                                           {260, 240, false},
                                           {261, 240, true},
                                           {1, 0, true},
                                           {0, 0, false},
                                           {0, 5, false}}) {
        // Spaces and punctuation never count.
        const QString mic = QString(c.mic, u'a') + u" ,.!"_s;
        const QString relay = QString(c.relay, QChar(0x00E9)) + u"  ?"_s;
        EXPECT_EQ(MeetingResultAssembly::substantialMicBackup(mic, relay), c.backup) << c.mic << " vs " << c.relay;
    }
}

TEST(MeetingResultAssemblyTest, TextWarningAndAttributionBySituation)
{
    const QString fallback = u"Welcome back. Let us start."_s;
    const QString longer = fallback + u" And a great deal more was said here."_s;
    const QString micOnly = u"Welcome back.\n\nLet us start."_s;
    const QString merged = u"Welcome back.\n\nThanks for having me.\n\nLet us start."_s;
    const Track shortMic{.origin = 100.0, .segments = {segment(u"mic:s1"_s, u"mic:1"_s, u"Welcome."_s, 0)}};
    const QString unavailable = u"Meeting app audio was unavailable. Only microphone audio was recorded."_s;
    const QString noSpeech = u"No speech was recognized from the meeting app."_s;
    const std::nullopt_t none = std::nullopt;
    // One row per situation: what the meeting collected, then what it becomes.
    struct Case {
        const char* name;
        bool meetingApp;
        std::optional<QString> micFallback;
        std::optional<Track> mic, app, partialApp;
        bool micSilent, appSilent;
        std::optional<QString> issue;
        QString text;
        std::optional<QString> warning;
        bool attributed, summaryNamesApp, addedAppAudio;
    };
    const std::vector<Case> cases = {
        {"microphone only, relay track used", false, fallback, micTrack, none, none, false, false, none, micOnly, none,
         true, true, false},
        {"both tracks merged on the meeting clock", true, fallback, micTrack, appTrack, none, false, false, none,
         merged, none, true, true, true},
        {"relay microphone track too short: the dictation's text with a warning", false, longer, shortMic, none, none,
         false, false, none, longer, u"Speaker labels for microphone audio are unavailable."_s, false, true, false},
        {"application stream interrupted: its part, named as the application", true, fallback, micTrack, none,
         appTrack, false, false, u"Meeting app audio could not be transcribed."_s, merged,
         u"Meeting app audio ended early. The transcript includes the part Quive received."_s, false, true, true},
        {"application track without a microphone track: two labelled sections", true, fallback, none, appTrack, none,
         false, false, none, u"Meeting app audio\nThanks for having me.\n\nMicrophone transcript\n"_s + fallback,
         u"Speaker labels or timing are unavailable for the microphone transcript. The two sources are shown "
         u"separately."_s,
         false, true, true},
        {"application audio unavailable", true, fallback, micTrack, none, none, false, false, none, micOnly,
         u"Microphone transcript only. Meeting app audio was unavailable."_s, false, false, false},
        {"application audio unavailable with the recording's own problem", true, fallback, micTrack, none, none, false,
         false, unavailable, micOnly, unavailable, false, false, false},
        {"application without speech", true, fallback, micTrack, none, none, false, true, noSpeech, micOnly, noSpeech,
         true, true, false},
        {"nothing at all", false, none, none, none, none, true, false, none, u""_s, none, true, true, false},
    };
    for (const auto& c : cases) {
        const auto out = MeetingResultAssembly::assemble({.meetingApp = c.meetingApp,
                                                          .micFallback = c.micFallback,
                                                          .micTrack = c.mic,
                                                          .appTrack = c.app,
                                                          .micWithoutSpeech = c.micSilent,
                                                          .appWithoutSpeech = c.appSilent,
                                                          .partialApp = c.partialApp,
                                                          .recordingIssue = c.issue});
        EXPECT_EQ(out.text, c.text) << c.name;
        EXPECT_EQ(out.warning, c.warning) << c.name;
        EXPECT_EQ(out.attributed, c.attributed) << c.name;
        EXPECT_EQ(out.summaryNamesApp, c.summaryNamesApp) << c.name;
        EXPECT_EQ(out.addedAppAudio, c.addedAppAudio) << c.name;
    }
}

TEST(MeetingResultAssemblyTest, TurnsKeepTheirSpeakersInMeetingOrder)
{
    const auto out = MeetingResultAssembly::assemble({.meetingApp = true,
                                                      .micFallback = u"Welcome back. Let us start."_s,
                                                      .micTrack = micTrack,
                                                      .appTrack = appTrack,
                                                      .micWithoutSpeech = false,
                                                      .appWithoutSpeech = false,
                                                      .partialApp = std::nullopt,
                                                      .recordingIssue = std::nullopt});
    const std::vector<MeetingTranscriptTurn> expected = {
        {.id = u"mic:s1"_s, .speakerID = u"mic:1"_s, .text = u"Welcome back."_s},
        {.id = u"app:s1"_s, .speakerID = u"app:2"_s, .text = u"Thanks for having me."_s},
        {.id = u"mic:s2"_s, .speakerID = u"mic:1"_s, .text = u"Let us start."_s},
    };
    EXPECT_EQ(out.turns, expected);
    EXPECT_TRUE(out.appTrack);
}
