#pragma once
// The user text of a failed dictation. Providers and engines sometimes say
// that "the recording is saved"; those sentences are removed first, so the
// only such promise a message makes is the controller's own note, added only
// when it really kept the recording.
#include <QString>

namespace FailureMessage {
inline const QString savedRecordingNote = QStringLiteral("Your recording is saved — press Retry.");
inline const QString savedNote = QStringLiteral("Your recording is saved.");

// The message without sentences that claim the recording is saved or kept,
// trimmed; ended with a full stop when a claim was cut off its end.
QString withoutSavedClaims(const QString& message);
// The cleaned message, followed by the saved note when `saved` (the Retry
// form when `canRetry`).
QString compose(const QString& message, bool saved, bool canRetry);
// Whether the text already ends in a sentence mark of any script.
bool endsSentence(const QString& text);
}
