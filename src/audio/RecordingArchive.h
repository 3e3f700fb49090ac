#pragma once
// Keeps one recording safe on disk while it is transcribed, so a dropped
// connection, a failed transcription, a crash or a quit never loses what the
// user said. Each recording is a folder under the root holding the raw audio
// ("audio.pcm", 16-bit little-endian mono PCM, no header), the manifest
// ("manifest.json") and the lock file (".active.lock") whose exclusive flock
// marks the one process and object that owns it.
//
// An archive object has no lock of its own: all its operations come from one
// serial context (the durable session's queue). Between processes, and
// between two objects of the same folder, the flock is the only exclusion.
// Failures the archive detects are thrown as STTError::connection; file-system
// failures as FileError, manifest decoding failures as ManifestError.
#include "core/time/LiveClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class RecordingArchive {
public:
    // The transcription settings in force when the recording was made, so a
    // retry transcribes the same way. Delay and Chinese variant are kept as
    // their raw texts.
    struct Configuration {
        QStringList languages;
        QString prompt;
        QStringList keywords;
        QString delay;
        QString chineseVariant;
        std::optional<QString> connectionMode;

        bool operator==(const Configuration&) const = default;
    };

    struct Manifest {
        QDateTime created;
        double sampleRate = 0;
        QString engine;
        qint64 segmentBytes = 0;
        qint64 byteCount = 0;
        // Section index in decimal -> transcript of that section.
        QMap<QString, QString> transcripts;
        std::optional<QString> lastError;
        std::optional<Configuration> configuration;
        std::optional<QString> mode;
        std::optional<QString> translationTarget;
        std::optional<std::vector<qint64>> segmentEnds;
        std::optional<QDateTime> keptAfterEmptyResultAt;

        bool operator==(const Manifest&) const = default;

        // Compact JSON with keys in declaration order; absent optionals are
        // left out, never written as null.
        QByteArray encoded() const;
        // Any valid JSON with the required keys reads back; unknown keys are
        // ignored; a missing required key or a wrong type throws.
        static Manifest decode(const QByteArray& json);
    };

    // Half-open byte range of one section of "audio.pcm".
    using Range = std::pair<qint64, qint64>;

    // Where recordings are kept unless a caller names another root.
    static QString root();

    // Creates a new recording that this object owns and appends to.
    RecordingArchive(double sampleRate, const QString& engine, Clock::Duration segment = std::chrono::seconds(60),
                     const QString& root = RecordingArchive::root(),
                     std::optional<Configuration> configuration = std::nullopt,
                     std::optional<QString> mode = std::nullopt,
                     std::optional<QString> translationTarget = std::nullopt, const Clock& clock = LiveClock::shared());
    // Reopens a saved recording. With acquireOwnership the object owns it or
    // the call fails; without, the folder is only read. A reopened archive
    // never appends audio, but its manifest can still be checkpointed.
    RecordingArchive(const QString& directory, bool acquireOwnership, const Clock& clock = LiveClock::shared());
    // Closes the writer and releases the ownership without a checkpoint: a
    // reopen counts the bytes appended since the last one.
    ~RecordingArchive();
    RecordingArchive(const RecordingArchive&) = delete;
    RecordingArchive& operator=(const RecordingArchive&) = delete;

    const QString& directory() const { return m_directory; }
    const Manifest& manifest() const { return m_manifest; }
    Manifest& manifest() { return m_manifest; }
    QString audioURL() const;
    // How long the audio appended so far lasts.
    Clock::Duration duration() const;
    bool ownsRecording() const { return m_ownership >= 0; }
    bool hasWriter() const { return m_writer >= 0; }

    // Flushes the audio, then replaces the manifest atomically.
    void checkpoint();
    void releaseOwnership();

    // Appends whole samples; checkpoints when a second has passed since the
    // last checkpoint. A failed write leaves the file at its last whole chunk.
    void append(const QByteArray& pcm);
    void finishSegment(qint64 offset);
    std::vector<Range> segmentRanges() const;
    void recordTranscript(const QString& text, int segment);
    bool isComplete() const;
    void recordFailure(const QString& message);
    void clearFailure();
    void recordMode(const QString& mode, const std::optional<QString>& translationTarget);
    void keepAfterEmptyResult(const QDateTime& at);
    void close();
    QByteArray read(qint64 offset, qint64 count) const;
    void remove();

    // Takes the folder's lock and returns its descriptor (the caller closes
    // it to release the lock), or throws.
    static int acquireOwnership(const QString& directory);

    // Recordings waiting for a retry: folders with a manifest whose lock is
    // free at this moment, newest first.
    static QStringList pending(const QString& root = RecordingArchive::root());
    // A folder's creation time in the file system (nanoseconds since the
    // epoch); absent when it cannot be read.
    using CreationTime = std::function<std::optional<__int128>(const QString& folder)>;
    // As above, with the creation times read by `creationTime` (tests give
    // their own: the file system's clock is not theirs to move).
    static QStringList pending(const QString& root, const CreationTime& creationTime);
    static void discardPending(const QString& directory);
    static qint64 savedAudioBytes(const QString& directory);
    // Deletes finished recordings (complete, empty, or kept after an empty
    // result) older than the limit; returns how many were deleted.
    static int sweepCompleted(const QString& root = RecordingArchive::root(),
                              std::chrono::seconds olderThan = std::chrono::hours(24),
                              const QDateTime& now = QDateTime::currentDateTimeUtc());

private:
    QString path(const char* name) const;

    QString m_directory;
    Manifest m_manifest;
    int m_writer = -1;
    int m_ownership = -1;
    // Uptime of the last checkpoint; absent means the distant past.
    std::optional<Clock::Duration> m_lastSync;
    // Paces checkpoints (uptime) and dates new recordings (wall time).
    const Clock* m_clock;
};
