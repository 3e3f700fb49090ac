#pragma once
// The saved recordings the user can retry, as the controller lists, looks up,
// sweeps and deletes them. Every dictation's audio stays in the recording
// archive until the dictation ended well; what is left there is offered for
// Retry. Reads and deletes only the archive's folders; the published values
// live on the controller.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace SavedRecordings {
// Recordings swept as finished once they are this old.
inline constexpr std::chrono::seconds keepFinishedFor = std::chrono::hours(24);
// The mode word a meeting transcript's recording carries.
inline const QString meetingTranscriptMode = QStringLiteral("meeting-transcript");

struct Listing {
    QStringList folders;
    // "2 saved recordings available to retry"; absent when there are none.
    std::optional<QString> message;

    bool available() const { return !folders.isEmpty(); }
};

Listing list(const QString& root);
std::optional<QString> countMessage(qsizetype count);

// Deletes every listed recording no process holds; false when any was kept
// because it is in use.
bool discardAll(const QStringList& folders);
// Deletes the finished recordings older than a day; returns how many. Slow:
// run it off the main thread.
int sweepFinished(const QString& root, const QDateTime& now);
// The log line of a sweep that removed something.
QString sweepLogLine(int removed);

// Two addresses of the same folder.
bool sameDirectory(const QString& a, const QString& b);
// The listed recording at `folder`, when it still holds audio.
std::optional<QString> savedRecording(const QString& folder, const QStringList& listed);
// What Retry of a failure that names `folder` replays: the listed recording
// there, else the folder itself while it holds saved audio.
std::optional<QString> retryAddress(const std::optional<QString>& folder, const QStringList& listed);

// Whether the recording behind a finished result card may go: its archive is
// complete and it is not a meeting transcript's. False when it cannot be read.
bool cardRecordingDisposable(const QString& folder);
}
