#pragma once
// Which way a finished transcript goes, and the local routes that need no
// model: a meeting transcript is laid out for reading, light mode is cleaned
// locally for the target's kind of application, verbatim is left as spoken.
#include "product/DictationMode.h"

#include <QString>
#include <QStringList>
#include <optional>

enum class TranscriptRoute { meetingTranscript, translation, modelCleanup, light, verbatim };

namespace TranscriptRoutes {
// The first that applies: meeting transcript, translation, the model for
// clean and rewrite, then light and verbatim.
TranscriptRoute choose(bool meetingTranscript, bool translating, DictationMode mode);

// The text of a local route (meeting transcript, light or verbatim).
QString localText(TranscriptRoute route, const QString& raw, bool cjkSpacing, const std::optional<QString>& bundleID,
                  const QStringList& dictationLanguages);

// The user's replacements apply after light and model cleanup; a translation
// gets them before translating, and verbatim text and meeting transcripts
// never.
bool appliesReplacements(bool meetingTranscript, bool translating, DictationMode mode);

// What a route made of the transcript.
struct Text {
    QString text;
    bool usedModel = false;
    // How it came about, for the closing log line ("LLM failed", ...).
    QString note;
    // A failure the text fell back from: the recording is kept for Retry and
    // the message is the dictation's error.
    std::optional<QString> failure;
};
}
