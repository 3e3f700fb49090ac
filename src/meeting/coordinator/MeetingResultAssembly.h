#pragma once
// The final transcript of a meeting from its two sources of text: the relay's
// speaker-labelled "mic" and "app" tracks and the dictation's plain
// microphone transcript. It decides which source stands for the microphone,
// merges the tracks on the meeting's clock, and picks the text, the warning
// and whether the speaker turns may become the transcript. Pure: the
// coordinator feeds it what the meeting collected.
#include "meeting/input/MeetingTranscriptTimeline.h"
#include "meeting/relay/MeetingSpeakerSegment.h"
#include "meeting/transcript/MeetingTranscriptTurn.h"

#include <QString>
#include <optional>
#include <vector>

namespace MeetingResultAssembly {

using Track = MeetingTranscriptTimeline::Track<MeetingSpeakerStreaming::Segment>;

struct Inputs {
    // The meeting recorded a meeting application besides the microphone.
    bool meetingApp = false;
    // The dictation's plain microphone transcript.
    std::optional<QString> micFallback;
    std::optional<Track> micTrack;
    std::optional<Track> appTrack;
    bool micWithoutSpeech = false;
    bool appWithoutSpeech = false;
    // The application segments received before its stream was interrupted.
    std::optional<Track> partialApp;
    std::optional<QString> recordingIssue;
};

struct Outcome {
    // Empty: nothing to show or save.
    QString text;
    std::vector<MeetingTranscriptTurn> turns;
    // The turns may become the transcript.
    bool attributed = false;
    std::optional<QString> warning;
    // The summary is the meeting's own source (else "Microphone only": the
    // application contributed nothing).
    bool summaryNamesApp = false;
    // Application audio contributed to the text.
    bool addedAppAudio = false;
    bool appTrack = false;
};

// Whether the dictation's microphone transcript should replace the relay's
// microphone track: it holds clearly more letters and digits.
bool substantialMicBackup(const QString& micText, const QString& relayMicText);

Outcome assemble(const Inputs& inputs);

}
