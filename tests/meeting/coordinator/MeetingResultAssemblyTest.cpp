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
    const QString merged = u"Welcome back.\n\nThanks for having me.\n\nLet us start."_s;
    struct Case {
        const char* name;
        Inputs in;
        QString text;
        std::optional<QString> warning;
        bool attributed;
        bool summaryNamesApp;
        bool addedAppAudio;
    };
    const std::vector<Case> cases = {
        {"microphone only, relay track used",
         {.meetingApp = false,
          .micFallback = fallback,
          .micTrack = micTrack,
          .appTrack = std::nullopt,
          .micWithoutSpeech = false,
          .appWithoutSpeech = false,
          .partialApp = std::nullopt,
          .recordingIssue = std::nullopt},
         u"Welcome back.\n\nLet us start."_s,
         std::nullopt,
         true,
         true,
         false},
        {"both tracks merged on the meeting clock",
         {.meetingApp = true,
          .micFallback = fallback,
          .micTrack = micTrack,
          .appTrack = appTrack,
          .micWithoutSpeech = false,
          .appWithoutSpeech = false,
          .partialApp = std::nullopt,
          .recordingIssue = std::nullopt},
         merged,
         std::nullopt,
         true,
         true,
         true},
        {"relay microphone track too short: the dictation's text with a warning",
         {.meetingApp = false,
          .micFallback = fallback + u" And a great deal more was said here."_s,
          .micTrack = Track{.origin = 100.0, .segments = {segment(u"mic:s1"_s, u"mic:1"_s, u"Welcome."_s, 0)}},
          .appTrack = std::nullopt,
          .micWithoutSpeech = false,
          .appWithoutSpeech = false,
          .partialApp = std::nullopt,
          .recordingIssue = std::nullopt},
         fallback + u" And a great deal more was said here."_s,
         u"Speaker labels for microphone audio are unavailable."_s,
         false,
         true,
         false},
        {"application stream interrupted: its part, named as the application",
         {.meetingApp = true,
          .micFallback = fallback,
          .micTrack = micTrack,
          .appTrack = std::nullopt,
          .micWithoutSpeech = false,
          .appWithoutSpeech = false,
          .partialApp = appTrack,
          .recordingIssue = u"Meeting app audio could not be transcribed."_s},
         merged,
         u"Meeting app audio ended early. The transcript includes the part Quive received."_s,
         false,
         true,
         true},
        {"application track without a microphone track: two labelled sections",
         {.meetingApp = true,
          .micFallback = fallback,
          .micTrack = std::nullopt,
          .appTrack = appTrack,
          .micWithoutSpeech = false,
          .appWithoutSpeech = false,
          .partialApp = std::nullopt,
          .recordingIssue = std::nullopt},
         u"Meeting app audio\nThanks for having me.\n\nMicrophone transcript\n"_s + fallback,
         u"Speaker labels or timing are unavailable for the microphone transcript. The two sources are shown "
         u"separately."_s,
         false,
         true,
         true},
        {"application audio unavailable",
         {.meetingApp = true,
          .micFallback = fallback,
          .micTrack = micTrack,
          .appTrack = std::nullopt,
          .micWithoutSpeech = false,
          .appWithoutSpeech = false,
          .partialApp = std::nullopt,
          .recordingIssue = std::nullopt},
         u"Welcome back.\n\nLet us start."_s,
         u"Microphone transcript only. Meeting app audio was unavailable."_s,
         false,
         false,
         false},
        {"application audio unavailable with the recording's own problem",
         {.meetingApp = true,
          .micFallback = fallback,
          .micTrack = micTrack,
          .appTrack = std::nullopt,
          .micWithoutSpeech = false,
          .appWithoutSpeech = false,
          .partialApp = std::nullopt,
          .recordingIssue = u"Meeting app audio was unavailable. Only microphone audio was recorded."_s},
         u"Welcome back.\n\nLet us start."_s,
         u"Meeting app audio was unavailable. Only microphone audio was recorded."_s,
         false,
         false,
         false},
        {"application without speech",
         {.meetingApp = true,
          .micFallback = fallback,
          .micTrack = micTrack,
          .appTrack = std::nullopt,
          .micWithoutSpeech = false,
          .appWithoutSpeech = true,
          .partialApp = std::nullopt,
          .recordingIssue = u"No speech was recognized from the meeting app."_s},
         u"Welcome back.\n\nLet us start."_s,
         u"No speech was recognized from the meeting app."_s,
         true,
         true,
         false},
        {"nothing at all",
         {.meetingApp = false,
          .micFallback = std::nullopt,
          .micTrack = std::nullopt,
          .appTrack = std::nullopt,
          .micWithoutSpeech = true,
          .appWithoutSpeech = false,
          .partialApp = std::nullopt,
          .recordingIssue = std::nullopt},
         u""_s,
         std::nullopt,
         true,
         true,
         false},
    };
    for (const auto& c : cases) {
        const auto out = MeetingResultAssembly::assemble(c.in);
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
