#pragma once
// Keeps every recorded meeting as one folder of the meeting library: the
// meeting application's audio as it arrives ("app.wav"), the microphone audio
// copied from the recording archive when the recording ends
// ("microphone.wav") and the transcript ("transcript.md"). While a meeting is
// in progress its files are staged in the hidden folder ".pending/<UUID>";
// once both the audio and the transcript are final the store writes the
// transcript, drops audio files that did not come out whole and moves the
// staging folder to its dated name (sealing). A folder that exists is never
// overwritten.
//
// Every call may come from any thread and returns at once, except
// waitForLocalStaging; file work runs on the store's serial queue in call
// order. A failure while staging audio never reaches the caller: it shows up
// as a warning line in the transcript.
#include "meeting/export/MeetingExportDetails.h"
#include "meeting/export/MeetingTranscriptText.h"

#include "core/queue/SerialQueue.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class MeetingExportStore {
public:
    static constexpr qint64 maximumQueuedAudioBytes = 2 * 1024 * 1024;
    static constexpr qint64 maximumSampleBytes = 4'294'967'259LL;
    static constexpr double minimumSampleRate = 8'000;
    static constexpr double maximumSampleRate = 192'000;
    static constexpr qint64 copyPieceBytes = 131'072;
    static constexpr std::chrono::milliseconds stagingWait{750};

    // The library beside the recording archive's folder: "Meetings".
    static MeetingExportStore& shared();

    // A store over `root`; nothing is created on disk until it is needed.
    explicit MeetingExportStore(QString root);
    ~MeetingExportStore();
    MeetingExportStore(const MeetingExportStore&) = delete;
    MeetingExportStore& operator=(const MeetingExportStore&) = delete;

    const QString& root() const { return m_root; }

    // Creates the library folder (0700) and returns it; CancellationError once
    // the user asked to erase the application's data, FileError when it
    // cannot be made.
    QString libraryDirectory();
    // Whether the library holds at least one visible folder. Creates nothing.
    bool hasSavedMeeting() const;

    // False after prepareForTermination, or for a meeting begun already.
    bool begin(const QUuid& id, const QDateTime& start, const QTimeZone& timeZone, const QString& sourceName,
               bool expectsAppAudio);
    void setDetails(const QUuid& id, const MeetingExportDetails& details);
    // 16-bit mono samples of the meeting application at `sampleRate` Hz.
    // Called from the capture's thread: only a few comparisons under a lock.
    void appendAppAudio(const QUuid& id, const QByteArray& pcm16, double sampleRate);
    // The recording archive's raw 16-bit mono file; read, never changed.
    void stageMicrophone(const QUuid& id, const QString& pcmPath, double sampleRate);
    // Both audio sources are over; `appAudioComplete`: the application audio
    // reached its natural end.
    void finishAudio(const QUuid& id, bool appAudioComplete);
    // The transcript is final; `onSaved` (on the store's queue) gets the
    // sealed folder. A second call for the meeting is ignored.
    void finishTranscript(const QUuid& id, const std::optional<QString>& text, const QStringList& speakerNames,
                          const std::optional<QString>& warning, const std::optional<QString>& descriptionSource,
                          std::function<void(const QString& folder)> onSaved = {});
    void discard(const QUuid& id);

    // At quit: no meeting may begin any more; with `erasing` no folder is
    // created or sealed either. True while work is still pending.
    bool prepareForTermination(bool erasing);
    // Waits until what was queued before has run, at most 0.75 s; false when
    // it stopped waiting at the limit.
    bool waitForLocalStaging();

    static QByteArray wavHeader(double rate, quint32 bytes);
    static MeetingTranscriptText::Result transcript(const MeetingTranscriptText::Facts& facts)
    {
        return MeetingTranscriptText::transcript(facts);
    }
    static std::optional<QString> meetingDescription(const QString& text)
    {
        return MeetingTranscriptText::meetingDescription(text);
    }

private:
    struct Draft;

    QString stagingDirectory(const QUuid& id);
    QString createLibraryLocked();
    void appendOnQueue(const QUuid& id, const QByteArray& pcm16, double sampleRate);
    void stageMicrophoneOnQueue(Draft& draft, int source, double sampleRate);
    void finishAudioOnQueue(const QUuid& id, bool appAudioComplete);
    void trySeal(const QUuid& id);
    void seal(Draft& draft);
    static QString uuidText(const QUuid& id);
    static bool isAcceptedRate(double rate);

    const QString m_root;
    std::unique_ptr<SerialQueue> m_queue;

    std::mutex m_lock;
    QSet<QUuid> m_active;
    qint64 m_queuedAudioBytes = 0;
    QSet<QUuid> m_cappedAudio;
    bool m_terminating = false;
    bool m_erasing = false;
    int m_sealing = 0;

    // Touched on the queue only.
    QHash<QUuid, std::shared_ptr<Draft>> m_drafts;
};
