#pragma once
// One speaker turn of a meeting transcript: its identity within the meeting,
// the speaker identity the speaker-transcription service gave it (none when
// the speaker is unknown) and its text.
#include <QString>
#include <optional>

struct MeetingTranscriptTurn {
    QString id;
    std::optional<QString> speakerID;
    QString text;
    bool operator==(const MeetingTranscriptTurn&) const = default;
};
