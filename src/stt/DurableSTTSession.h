#pragma once
// The session every dictation is transcribed through. Towards its owner it is
// one STTSession; behind that face it cuts the recording into sections of at
// most a minute, each streamed by a provider session of its own, and writes
// every byte to a RecordingArchive before anything else is done with it. A
// provider that drops is replaced and fed the section's saved audio at high
// speed; a section that cannot be replaced while dictating is replayed after
// the release; a saved recording is replayed from its archive alone. At the
// end the sections' transcripts are joined into one text, delivered exactly
// once (or one error).
//
// Soft commits close stretches of a long section at pauses, and a shadow
// session transcribes the uncommitted audio early, so the wait at release is
// short; its guess is offered as a tentative transcript while recording.
//
// All state lives on the session's own serial queue. Commands hop onto it and
// return at once, so calls from one thread keep their order; the reporting
// getters read it synchronously (never call them from that queue). Every
// outer callback reaches the owner on the main queue, in the order it was
// produced; onFinal comes last, once, and never after cancel().
#include "stt/DurableSection.h"
#include "stt/IdleSessionHealthReporting.h"
#include "stt/ReadinessReporting.h"
#include "stt/STTConfig.h"
#include "stt/STTSession.h"
#include "stt/SegmentEnergyTracker.h"
#include "stt/SpeculativeFinish.h"
#include "stt/StableTextProviding.h"
#include "stt/TentativeTranscriptProviding.h"

#include "audio/PCMTiming.h"
#include "audio/RecordingArchive.h"

#include "core/time/Clock.h"
#include "stt/SessionQueue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DurableSTTSession final : public STTSession,
                                public StableTextProviding,
                                public TentativeTranscriptProviding,
                                public ReadinessReporting,
                                public IdleSessionHealthReporting {
public:
    // Makes every provider session after the first (replacements, later
    // sections, replays, shadows); throws when it cannot.
    using Factory = std::function<std::shared_ptr<STTSession>()>;
    // Called once with the recording's audio file (absent when there is none)
    // and its sample rate, when the archive is closed.
    using MeetingAudioSealed = std::function<void(const std::optional<QString>& audioFile, double sampleRate)>;

    struct Options {
        // A section is cut here at the latest...
        Clock::Duration section = std::chrono::seconds(60);
        // ...and after three quarters of that at a pause this long.
        Clock::Duration boundaryPause = std::chrono::milliseconds(300);
        // The folder under which the recording's folder is made;
        // RecordingArchive::root() when empty.
        QString archiveRoot;
        std::optional<STTConfig> configuration;
        std::optional<QString> connectionMode;
        Clock* clock = nullptr; // LiveClock::shared() when absent

        // Replacements of one section's provider while dictating.
        int maximumFailovers = 2;
        // How a replacement catches up with the saved audio.
        Clock::Duration catchUpChunk = std::chrono::milliseconds(500);
        Clock::Duration catchUpInterval = std::chrono::milliseconds(10);
        Clock::Duration catchUpReadyPollInterval = std::chrono::milliseconds(20);
        // How long a catching-up provider may take to become ready before audio goes out anyway.
        Clock::Duration catchUpReadyWait = std::chrono::seconds(5);

        // A soft commit closes at least this much audio, at a pause this
        // long, when this much of it was speech.
        Clock::Duration softCommitMinimum = std::chrono::seconds(12);
        Clock::Duration softCommitPause = std::chrono::seconds(1);
        Clock::Duration softCommitSpeech = std::chrono::milliseconds(600);

        SpeculativeFinish::Options speculation;
    };

    struct FailoverCounts {
        int failovers = 0;
        int replayedAfterRelease = 0;
        bool operator==(const FailoverCounts&) const = default;
    };

    struct CommitStats {
        int softCommits = 0;
        Clock::Duration tail{};
        bool tailSkipped = false;
        std::optional<Clock::Duration> releaseToTranscript;
        int speculations = 0;
        bool speculativeFinish = false;
        Clock::Duration guessed{};
        Clock::Duration shadowSent{};
        bool shadowFailed = false;
    };

    // A new recording: `first` is made but not connected; it serves section 0.
    DurableSTTSession(std::shared_ptr<STTSession> first, Factory factory, Options options);
    DurableSTTSession(std::shared_ptr<STTSession> first, Factory factory);
    // A saved recording, replayed section by section from its folder. Throws
    // what opening the archive throws (for instance another process owns it).
    // The options' section length and archive root are the recording's own.
    static std::unique_ptr<DurableSTTSession> recover(const QString& directory, Factory factory, Options options);
    static std::unique_ptr<DurableSTTSession> recover(const QString& directory, Factory factory);
    ~DurableSTTSession() override;

    // STTSession
    double sampleRate() const override { return m_sampleRate; }
    QString engineName() const override { return m_engineName; }
    bool isUsable() const override;
    void connect() override;
    void sendAudio(const QByteArray& pcm) override;
    void finish() override;
    void cancel() override;

    // Readiness and idle health of the active section's provider.
    bool isReady() const override;
    bool renewalDue() const override;
    std::optional<QString> reuseFailureReason() const override;
    void probeIdleConnection(std::function<void()> pong) override;

    // Status lines for the user, on the main queue.
    std::function<void(const QString&)> onProgress;

    // Asked before every replacement or replay of a section; must not block.
    void setAllowsReconnect(std::function<bool()> allows);

    // Marks the start of a dictation and records its mode with the recording.
    void configureRecovery(const QString& mode, const std::optional<QString>& translationTarget);
    void checkpointRecording();
    void releaseRecoveryOwnership();
    void discardRecording();
    // Keeps the audio of a recording that gave no text for a while; `at` is now when absent.
    bool keepRecordingAfterEmptyResult(std::optional<QDateTime> at = std::nullopt);
    void observeMeetingAudioSealed(MeetingAudioSealed sealed);
    // Drops the active provider as a lost connection would (for reliability tests).
    void injectDisconnect();

    std::optional<QString> recoveryURL() const;
    Clock::Duration captured() const;
    FailoverCounts failoverCounts() const;
    bool isCatchingUp() const;
    bool isRecoveringAfterRelease() const;
    CommitStats commitStats() const;
    qsizetype heldShadowAudioBytes() const;

    // Zero bytes to send after a section so its provider transcribes the last words.
    static qint64 transportPaddingBytes(double sampleRate, int index, qint64 bytes, qint64 trailingSilentSamples,
                                        bool rightContext);
    static constexpr Clock::Duration tailPadding = std::chrono::milliseconds(500);
    // A short text for log lines.
    static QString failureKind(const std::exception_ptr& error);
    // The error of a recording that stays unfinished.
    static std::exception_ptr unfinishedError(const std::exception_ptr& error, bool provider);

private:
    using Failure = DurableSection::Failure;
    using Feed = DurableSection::Feed;
    using Speculation = SpeculativeFinish::Attempt;

    DurableSTTSession(std::unique_ptr<RecordingArchive> archive, Factory factory, Options options);
    static QString describe(const std::exception_ptr& error);

    // Plumbing.
    void progress(const QString& text);
    bool terminal() const { return m_cancelled || m_resolved; }
    int archivedSectionCount() const;
    std::optional<QString> archivedTranscript(int index) const;
    const DurableSection* section(int index) const;
    std::shared_ptr<STTSession> provider(int index) const;
    std::shared_ptr<Feed> feed(int index) const;
    bool failed(int index) const;
    bool anyFailure() const;
    bool anyProvider() const;
    bool anyCatchUp() const;
    int totalFailovers() const;
    std::shared_ptr<STTSession> activeIdleSession() const;
    bool supportsShadowWork(const std::shared_ptr<STTSession>& session) const;
    int ms(qint64 bytes) const { return m_timing.milliseconds(bytes); }
    int samplesMs(qint64 samples) const { return m_timing.samplesMilliseconds(samples); }
    qint64 quietRunSamples() const;
    bool quietCovers(qint64 extraBytes, int windowMark) const;

    // Structure, sections and archive feed.
    void doConnect();
    void doSendAudio(const QByteArray& pcm);
    void sectionBoundary();
    void attach(const std::shared_ptr<STTSession>& session, int index);
    void handlePartial(int index, const QString& text);
    void handleStable(int index, const QString& text);
    void publishStable();

    // Failover, reconnection and replay.
    void providerFailed(int index, const std::exception_ptr& error);
    bool openReplacement(int index, int attempt, bool idle, const std::exception_ptr& error);
    void pump(const std::shared_ptr<Feed>& feed);
    void feedFailed(int index, const std::exception_ptr& error);
    std::pair<qint64, Clock::Duration> feedPace(Feed::Kind kind) const;
    void advanceReplay();
    bool replayAfterRelease(const std::vector<int>& indices);
    void addAfterAudio(int index, std::function<void()> work);

    // Finishing and resolution.
    void doFinish();
    void doCancel();
    void finishProvider(const std::shared_ptr<STTSession>& session, int index, qint64 bytes, const QString& reason,
                        int softCommits);
    void sectionTranscript(int index, const QString& text);
    void resolveIfFinished();
    void resolve(const STTResult& result);
    void closeArchive(bool writeManifest = true);
    void dropAllWork();

    // Soft commits, shadows, speculative finish and tentative text.
    void considerSoftCommit();
    void startShadow();
    void commitShadow(qint64 pause, qint64 speech);
    void discardSpeculation(const QString& reason);
    void turnShadowsOff(const QString& why);
    void shadowFinished(const std::shared_ptr<Speculation>& speculation, const STTResult& result);
    void publishTentative(const std::shared_ptr<Speculation>& speculation, const QString& text);
    void invalidateTentativeTranscript();
    void releaseOnSpeculation(const std::shared_ptr<Speculation>& speculation, const std::shared_ptr<STTSession>& main);
    void completeSpeculativeFinish(bool timedOut);

    // Fixed after creation.
    Options m_options;
    double m_sampleRate = 0;
    PCMTiming m_timing;
    QString m_engineName;
    qint64 m_sectionBytes = 0;
    std::optional<RecordingArchive::Configuration> m_configuration;
    Factory m_factory;
    Clock& m_clock;
    std::atomic<bool> m_cancelCalled{false};

    SessionQueue m_queue;
    // Everything below lives on m_queue.
    std::function<bool()> m_allowsReconnect = [] { return true; };
    std::optional<QString> m_recoveryMode;
    std::optional<QString> m_recoveryTranslationTarget;
    std::unique_ptr<RecordingArchive> m_archive;
    MeetingAudioSealed m_meetingAudioSealed;
    bool m_recording = true;
    bool m_dictationStarted = false;
    bool m_failedBeforeAudio = false;
    bool m_cancelled = false;
    bool m_resolved = false;
    bool m_recovering = false;
    bool m_replayingAfterRelease = false;
    std::vector<int> m_replayIndices;
    int m_activeSegment = 0;
    qint64 m_currentBytes = 0;
    qint64 m_totalBytes = 0;
    bool m_sectionStartedInPause = false;

    std::map<int, DurableSection> m_sections;

    SegmentEnergyTracker m_energy;
    qint64 m_bytesSinceCommit = 0;
    int m_turnSoftCommits = 0;
    int m_totalSoftCommits = 0;
    SpeculativeFinish m_speculation;
    std::optional<QUuid> m_tentativeTranscriptID;
    QString m_lastStable;

    std::optional<Clock::Duration> m_releasedAt;
    qint64 m_releaseTailBytes = 0;
    qint64 m_releasePaddingBytes = 0;
    bool m_releaseTailSkipped = false;
    std::optional<Clock::Duration> m_releaseToTranscript;
};
