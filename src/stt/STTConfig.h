#pragma once
// The transcription settings of one session. A saved recording keeps a
// snapshot of them so that a retry transcribes the way the recording was made.
#include "audio/RecordingArchive.h"
#include "product/ChineseVariant.h"
#include "product/LiveDelay.h"

#include <QStringList>

struct STTConfig {
    QStringList languages; // codes the speaker uses, in the user's order
    QString prompt; // the transcription prompt, sent unchanged
    QStringList keywords; // vocabulary hints, already filtered
    LiveDelay delay;
    ChineseVariant chineseVariant;

    bool operator==(const STTConfig&) const = default;

    // The archive's stored form keeps delay and variant as raw texts.
    RecordingArchive::Configuration archived(std::optional<QString> connectionMode) const;
    // A raw delay or variant the enumerations no longer know reads as the
    // default (low, simplified), so an old recording can still be retried.
    static STTConfig fromArchived(const RecordingArchive::Configuration& stored);
};
