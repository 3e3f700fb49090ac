#pragma once
// The one object that turns trigger-key events into dictations and carries
// each dictation from the key press to typed text, a result card or a quiet
// end. It owns the current DictationJob and the jobs still finishing in the
// background, the overlay's live model, the warm speech-to-text connection
// and every timer of the dictation flow (all on the Clock seam).
//
// Main thread only. Every function it hands to a timer, session, observer or
// the overlay holds it through its LifetimeGuard and does nothing once it is
// gone; work for one dictation goes through a JobGuard (weak job, its
// generation, stage and cancellation re-checked after each await).
//
// The class is implemented in several files: this folder's
// DictationController*.cpp (construction, triggers, recording, streaming,
// finishing and cancelling, sleep and termination), processing/, delivery/,
// cards/, recordings/ and notices/ (what happens to a final transcript), and
// timing/, connection/, translation/, meeting/ and microphone/ (phase timing,
// warm connections, translation mode, meeting transcripts, microphone test).
// The declarations below are grouped the same way.
#include "controller/ControllerSeams.h"
#include "controller/DictationJob.h"
#include "controller/JobGuard.h"
#include "controller/PhaseVocabularyPending.h"
#include "controller/QueuedDictationCard.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"
#include "core/time/TimerHandle.h"
#include "insertion/InsertionTarget.h"
#include "overlay/model/OverlayState.h"
#include "product/DictationMode.h"
#include "stt/STTResult.h"
#include "stt/WarmConnectionEnvironment.h"
#include "stt/WarmNetworkAllowance.h"
#include "stt/WarmReconnectPolicy.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class AudioCapture;
class AudioSilenceMonitor;
class DeliveryOnReturn;
class InputActivity;
class NetworkPathProviding;
class OverlayModel;
class OverlayPresenter;
class Settings;
class Workspace;

class DictationController : public QObject {
    Q_OBJECT
    // ---- Published values (every write notifies, also an unchanged value) ----
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(std::optional<QString> lastInserted READ lastInserted NOTIFY lastInsertedChanged)
    Q_PROPERTY(std::optional<QString> lastRaw READ lastRaw NOTIFY lastRawChanged)
    Q_PROPERTY(std::optional<QString> lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool handsFree READ handsFree NOTIFY handsFreeChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusLineChanged)
    Q_PROPERTY(float micTestLevel READ micTestLevel NOTIFY micTestLevelChanged)
    Q_PROPERTY(bool micTesting READ micTesting NOTIFY micTestingChanged)
    Q_PROPERTY(double recordingSeconds READ recordingSeconds NOTIFY recordingSecondsChanged)
    Q_PROPERTY(bool recoveryAvailable READ recoveryAvailable NOTIFY recoveryAvailableChanged)
    Q_PROPERTY(std::optional<QString> recoveryMessage READ recoveryMessage NOTIFY recoveryMessageChanged)
    Q_PROPERTY(QStringList recoveryRecordingURLs READ recoveryRecordingURLs NOTIFY recoveryRecordingURLsChanged)
    Q_PROPERTY(int successfulInsertionCount READ successfulInsertionCount NOTIFY successfulInsertionCountChanged)
    Q_PROPERTY(int finishingInBackground READ finishingInBackground NOTIFY finishingInBackgroundChanged)
    Q_PROPERTY(bool accountChanging READ accountChanging NOTIFY accountChangingChanged)
    Q_PROPERTY(bool translating READ translating NOTIFY translatingChanged)
    Q_PROPERTY(std::optional<QString> providerNotice READ providerNotice NOTIFY providerNoticeChanged)

public:
    // The current job's phase; background jobs do not keep it from idle.
    enum class Phase { idle, recording, finishing, processing };
    Q_ENUM(Phase)
    static QString rawValue(Phase phase);

    // ======================= Construction =======================

    // The initialiser's arguments. The application passes the settings (and
    // tentative cleanup on); suites inject seams.
    struct Setup {
        Settings* settings = nullptr; // null: Settings::shared()
        // Stored as given; an empty live seam gets its live value.
        ControllerSeams seams;
        bool tentativeCleanupEnabled = false;
        QString recoveryRoot; // empty: RecordingArchive::root()
        // Clamped to 0...1 s.
        Clock::Duration targetCaptureWaitTimeout = std::chrono::seconds(1);
        std::shared_ptr<AudioCapture> audioCapture; // null: a new capture
        bool headlessSequenceFixture = false;
        bool headlessOverlapFixture = false;
        std::optional<WarmConnectionEnvironment> warmEnvironment; // absent: the live one
        // Absent: a live monitor, unless a session factory, a fixture, the
        // interface-test mode or a fixture log folder rules it out.
        std::shared_ptr<NetworkPathProviding> networkPath;
        Clock* clock = nullptr; // null: LiveClock::shared()
        Workspace* workspace = nullptr; // null: Workspace::shared()
        InputActivity* input = nullptr; // null: InputActivity::shared()
    };

    DictationController();
    explicit DictationController(Setup setup, QObject* parent = nullptr);
    ~DictationController() override;

    ControllerSeams& seams() { return m_seams; }
    const ControllerSeams& seams() const { return m_seams; }
    Settings& settings() const { return *m_settings; }
    OverlayModel& overlay() const { return *m_overlay; }
    // Made on first use.
    OverlayPresenter& panel();
    AudioCapture& audio() const { return *m_audio; }
    DeliveryOnReturn& deliveryOnReturn() const { return *m_deliveryOnReturn; }
    Clock& clock() const { return m_clock; }
    bool tentativeCleanupEnabled() const { return m_tentativeCleanupEnabled; }
    Clock::Duration targetCaptureWaitTimeout() const { return m_targetCaptureWaitTimeout; }
    const QString& recoveryRoot() const { return m_recoveryRoot; }
    bool dryRun() const { return m_dryRun; }
    void setDryRun(bool value) { m_dryRun = value; }
    bool useMockSTT() const { return m_useMockSTT; }
    void setUseMockSTT(bool value) { m_useMockSTT = value; }
    bool headlessFixture() const { return m_headlessFixture; }
    bool headlessOverlapFixture() const { return m_headlessOverlapFixture; }
    NetworkPathProviding* networkPath() const { return m_networkPath.get(); }

    // ======================= Published values =======================

    Phase phase() const { return m_phase; }
    const std::optional<QString>& lastInserted() const { return m_lastInserted; }
    const std::optional<QString>& lastRaw() const { return m_lastRaw; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    bool handsFree() const { return m_handsFree; }
    const QString& statusLine() const { return m_statusLine; }
    float micTestLevel() const { return m_micTestLevel; }
    bool micTesting() const { return m_micTesting; }
    double recordingSeconds() const { return m_recordingSeconds; }
    bool recoveryAvailable() const { return m_recoveryAvailable; }
    const std::optional<QString>& recoveryMessage() const { return m_recoveryMessage; }
    const QStringList& recoveryRecordingURLs() const { return m_recoveryRecordingURLs; }
    int successfulInsertionCount() const { return m_successfulInsertionCount; }
    int finishingInBackground() const { return m_finishingInBackground; }
    bool accountChanging() const { return m_accountChanging; }
    bool translating() const { return m_translating; }
    const std::optional<QString>& providerNotice() const { return m_providerNotice; }

    // Leaving recording puts other audio back (not for a meeting transcript).
    void setPhase(Phase value);
    void setLastInserted(std::optional<QString> value);
    void setLastRaw(std::optional<QString> value);
    void setLastError(std::optional<QString> value);
    void setHandsFree(bool value);
    void setStatusLine(QString value);
    void setMicTestLevel(float value);
    void setMicTesting(bool value);
    void setRecordingSeconds(double value);
    void setRecoveryAvailable(bool value);
    void setRecoveryMessage(std::optional<QString> value);
    void setRecoveryRecordingURLs(QStringList value);
    void setSuccessfulInsertionCount(int value);
    void setFinishingInBackground(int value);
    void setAccountChanging(bool value);
    void setTranslating(bool value);
    void setProviderNotice(std::optional<QString> value);

    // ======================= Constants =======================

    // Dictations that may be finishing at once (current one included).
    static constexpr int maxFinishingJobs = 2;
    // How long ordered delivery waits for an earlier dictation that recovers
    // its transcript; suites may shorten it.
    static inline Clock::Duration recoveringWaitLimit = std::chrono::seconds(8);
    static constexpr Clock::Duration pasteSettleWaitLimit = std::chrono::seconds(3);
    static constexpr Clock::Duration insertionModifierWait = std::chrono::seconds(1);
    static constexpr Clock::Duration pasteLastModifierWait = std::chrono::seconds(1);
    static constexpr Clock::Duration lateCaptureRefreshGrace = std::chrono::milliseconds(150);
    static constexpr Clock::Duration duckDelay = std::chrono::milliseconds(300);
    static constexpr Clock::Duration copiedNoticeDuration = std::chrono::milliseconds(1500);
    static constexpr Clock::Duration alreadyInDictionaryDuration = std::chrono::milliseconds(2500);
    static constexpr Clock::Duration pendingLearnedNoticeLimit = std::chrono::seconds(60);
    static constexpr Clock::Duration recordingClockInterval = std::chrono::seconds(1);
    static constexpr Clock::Duration warmTickInterval = std::chrono::seconds(60);
    static constexpr Clock::Duration mockAudioInterval = std::chrono::milliseconds(50);
    static constexpr Clock::Duration briefCardDuration = std::chrono::milliseconds(700);
    static constexpr Clock::Duration captureStallLimit = std::chrono::seconds(5);
    static constexpr Clock::Duration cancelSoundAfter = std::chrono::milliseconds(300);
    static QString notSignedInTitle();
    static QString previousDictationHint();
    static QString copiedNotice();
    static QString meetingTranscriptMode();
    static QString savedRecordingNote();
    static QString savedNote();
    static QString overtakenCardReason();
    static int emptyResultNoticeMilliseconds();
    static QString emptyResultNotice();
    static const QStringList& pasteLastPassThroughBundleIDs();

    // ======================= Derived members =======================

    bool isBusy() const;
    bool canPasteLastFromShortcut() const;
    bool isWarmBlocked() const;
    bool hasWarmSession() const { return m_warm != nullptr; }
    const DictationJob& currentJobForChecks() const { return *m_current; }
    std::shared_ptr<DictationJob> currentJob() const { return m_current; }
    const std::vector<std::shared_ptr<DictationJob>>& backgroundJobs() const { return m_backgroundJobs; }
    const std::vector<QueuedDictationCard>& queuedCards() const { return m_queuedCards; }
    std::shared_ptr<EarlyCleanupCoordinator> earlyCleanup() const;
    // The guard of one asynchronous step of `job` (see JobGuard).
    JobGuard guardJob(const std::shared_ptr<DictationJob>& job, CancellationToken token = {}) const
    {
        return JobGuard(m_lifetime.watch(), job, std::move(token));
    }

    // ======================= Triggers and gestures =======================

    // ======================= Beginning, capture, streaming, finishing =======================

    void start(DictationMode mode, bool previewOnly = false, bool fromConsumedShortcut = false);
    void finish(PhaseStopCause cause, std::optional<Clock::Duration> atUptime = std::nullopt);
    void cancel(const QString& reason, bool silent = false);
    void checkCaptureHealth(std::optional<Clock::Duration> now = std::nullopt);
    void checkSilence(std::optional<Clock::Duration> now = std::nullopt);
    void attachSession(const std::shared_ptr<STTSession>& session, const std::shared_ptr<DictationJob>& job);
    // Whether a final result counts as an empty recording.
    static bool isEmptyRecording(const STTResult& result);
    // The insertion target: read at key-down, re-read at release, waited for
    // before delivery (bounded by targetCaptureWaitTimeout).
    void beginTargetCapture(const std::shared_ptr<DictationJob>& job);
    void refreshLateCapture(DictationJob& job);
    void refreshPlaceholderTargetAtRelease(DictationJob& job);
    QCoro::Task<void> waitForInitialTarget(std::shared_ptr<DictationJob> job, CancellationToken token = {});
    void mergeWindowContext(const InsertionTarget& context, DictationJob& job, const QUuid& generation);
    // A key-down read landing at most this long after release is re-read.
    static bool refreshesLateCapture(std::optional<Clock::Duration> sinceRelease);
    // Watches of a job: applications coming to the front, and clicks.
    void beginReleaseWatch(const std::shared_ptr<DictationJob>& job);
    void endReleaseWatch(DictationJob& job);
    void beginInputWatch(const std::shared_ptr<DictationJob>& job);
    void endInputWatch(DictationJob& job);

    // ======================= Sleep, termination, repeat, test runs =======================

    // ======================= Processing and delivery (processing/, delivery/, cards/, recordings/,
    // notices/) =======================

    // Cleans and delivers a final transcript.
    QCoro::Task<void> process(QString raw, std::shared_ptr<DictationJob> job);
    // The job is done: settled, watches ended, callbacks cleared, out of the background.
    void settle(const std::shared_ptr<DictationJob>& job);
    // A failure of the current dictation (no job) or of `job`.
    void fail(const QString& message, std::optional<QString> savedRecording = std::nullopt,
              std::shared_ptr<DictationJob> job = {}, std::optional<FailureClass> failure = std::nullopt);
    // Back to idle: the bar, the job, the next queued card, a pending notice.
    void reset();
    // Ends the current dictation's capture and shows a brief state (a card stays).
    void showBrief(const OverlayState& state, bool errorSound, Clock::Duration duration);
    // Re-reads the saved recordings into the recovery values.
    void refreshRecovery();
    // A job's application is no longer in front (or came back).
    void frontmostChanged(DictationJob& job, std::optional<qint32> pid, std::optional<QString> bundleID,
                          bool spaceChange, const QUuid& generation);
    void updatePendingDeliveryHint(DictationJob& job, std::optional<qint32> frontmostPID);
    // Only the controller self-test with every platform seam injected installs no observers.
    bool isolatesExternalTargetObservers() const;
    // Ends a job without typing: an empty result (with an optional notice and
    // whether its recording was kept), a cancelled or superseded one.
    void finishSilently(const std::shared_ptr<DictationJob>& job, std::optional<QString> notice, bool keepRecording);

    // ======================= Timing, connections, translation, meeting, microphone test
    // (timing/, connection/, translation/, meeting/, microphone/) =======================

    // The 60-second upkeep of the warm connection and the saved recordings.
    void idleConnectionTick();
    void networkPathChanged(bool available);

signals:
    void phaseChanged();
    void lastInsertedChanged();
    void lastRawChanged();
    void lastErrorChanged();
    void handsFreeChanged();
    void statusLineChanged();
    void micTestLevelChanged();
    void micTestingChanged();
    void recordingSecondsChanged();
    void recoveryAvailableChanged();
    void recoveryMessageChanged();
    void recoveryRecordingURLsChanged();
    void successfulInsertionCountChanged();
    void finishingInBackgroundChanged();
    void accountChangingChanged();
    void translatingChanged();
    void providerNoticeChanged();

private:
    // The newest audio chunk of the current capture; stamped on the capture's
    // thread, read by the capture-health check.
    struct CaptureHeartbeat {
        std::mutex lock;
        QUuid generation = QUuid::createUuid();
        Clock::Duration latest{};
    };

    template <typename T>
    void publish(T& field, T value, void (DictationController::*changed)())
    {
        field = std::move(value);
        emit(this->*changed)();
    }

    // A mock recording's synthetic audio.
    struct MockAudioRun {
        QUuid generation;
        std::weak_ptr<STTSession> session;
        double sampleRate = 24000;
        double t = 0;
        bool firstChunk = true;
    };

    // ---- Beginning a recording (DictationControllerRecording.cpp) ----
    void beginRecording(DictationMode mode, bool previewOnly, bool keepingPrevious, bool fromConsumedShortcut,
                        bool meetingTranscript, std::optional<Clock::Duration> meetingGesturePress);
    std::shared_ptr<DictationJob> beginJob(bool keepingPrevious);
    // The warm session when it still fits, else a fresh connected one; null after a failure.
    std::shared_ptr<STTSession> chooseSession(const std::shared_ptr<DictationJob>& job);
    std::shared_ptr<STTSession> makeSession(const QStringList& extraKeywords);
    bool startAudio(const std::shared_ptr<DictationJob>& job, const std::shared_ptr<STTSession>& session);
    void installCaptureCallbacks(const std::shared_ptr<DictationJob>& job, const std::shared_ptr<STTSession>& session);
    std::function<void(const QByteArray&)> chunkHandler(const JobGuard& guard,
                                                        const std::shared_ptr<STTSession>& session);
    void firstAudioArrived(const QUuid& generation);
    void scheduleDuck(const QUuid& generation);
    void startMockAudio(const std::shared_ptr<STTSession>& session);
    void scheduleMockTick(std::shared_ptr<MockAudioRun> run);
    void mockTick(MockAudioRun& run);
    void showListening(const std::shared_ptr<DictationJob>& job);
    void scheduleRecordingClock(const QUuid& generation);
    void recordingTick();

    // ---- Streaming results (DictationControllerStreaming.cpp) ----
    void gotPartial(const QString& text, const std::shared_ptr<DictationJob>& job);
    void gotProgress(const QString& text, DictationJob& job);
    void gotStableText(const QString& text, const std::weak_ptr<STTSession>& session, const JobGuard& guard);
    void gotFinal(const STTResult& result, const std::shared_ptr<DictationJob>& job);
    void startProcessing(QString raw, const std::shared_ptr<DictationJob>& job);
    void finishEmptyResult(const std::shared_ptr<DictationJob>& job);

    // ---- Target capture and the release and input watches (DictationControllerTarget.cpp) ----
    void applyKeyDownTarget(DictationJob& job, const InsertionTarget& captured,
                            const std::optional<qint32>& keyDownPID);
    void applyEnrichedTarget(DictationJob& job, const InsertionTarget& enriched,
                             const std::optional<qint32>& keyDownPID);
    void applyReleaseRead(DictationJob& job, const InsertionTarget& reread, bool usable, qint32 pid,
                          const QString& before);

    // ---- Finishing and cancelling (DictationControllerFinishing.cpp) ----
    bool keepsRecordingOnCancel(const DictationJob& job) const;
    void stopRecordingTimers();

    // ---- Processing, delivery, cards, saved recordings and notices (processing/, delivery/, cards/,
    // recordings/, notices/) ----

    // ---- Phase timing, warm connections, translation, meetings and the microphone test (timing/,
    // connection/, translation/, meeting/, microphone/) ----

    // ---- Construction steps (DictationController.cpp) ----
    void checkFixtureContract(const Setup& setup) const;
    void installLiveSeams();
    void installOverlayActions();
    void scheduleWarmTick();
    void onOverlayTap();

    // ======================= Stored state =======================

    // Collaborators.
    Clock& m_clock;
    Workspace& m_workspace;
    InputActivity& m_input;
    Settings* m_settings = nullptr;
    ControllerSeams m_seams;
    std::shared_ptr<AudioCapture> m_audio;
    std::unique_ptr<OverlayModel> m_overlay;
    std::unique_ptr<OverlayPresenter> m_panel;
    std::unique_ptr<DeliveryOnReturn> m_deliveryOnReturn;
    std::shared_ptr<AudioSilenceMonitor> m_silenceMonitor;
    std::shared_ptr<CaptureHeartbeat> m_captureHeartbeat;

    // Modes and fixtures.
    bool m_dryRun = false;
    bool m_useMockSTT = false;
    bool m_headlessFixture = false;
    bool m_headlessOverlapFixture = false;
    bool m_tentativeCleanupEnabled = false;
    QString m_recoveryRoot;
    Clock::Duration m_targetCaptureWaitTimeout = std::chrono::seconds(1);

    // Published values.
    Phase m_phase = Phase::idle;
    std::optional<QString> m_lastInserted;
    std::optional<QString> m_lastRaw;
    std::optional<QString> m_lastError;
    bool m_handsFree = false;
    QString m_statusLine;
    float m_micTestLevel = 0;
    bool m_micTesting = false;
    double m_recordingSeconds = 0;
    bool m_recoveryAvailable = false;
    std::optional<QString> m_recoveryMessage;
    QStringList m_recoveryRecordingURLs;
    int m_successfulInsertionCount = 0;
    int m_finishingInBackground = 0;
    bool m_accountChanging = false;
    bool m_translating = false;
    std::optional<QString> m_providerNotice;

    // Jobs and ordering.
    std::shared_ptr<DictationJob> m_current;
    std::vector<std::shared_ptr<DictationJob>> m_backgroundJobs;
    std::vector<QueuedDictationCard> m_queuedCards;
    int m_lastJobSequence = 0;
    // Per target process, the highest job sequence typed into it.
    QHash<qint32, int> m_insertionSequenceByPID;
    struct NewestOutcome {
        int sequence = 0;
        std::optional<QString> text;
    };
    std::optional<NewestOutcome> m_newestOutcome;

    // Recording and trigger.
    TimerHandle m_recordingTimer;
    TimerHandle m_maxTimer;
    TimerHandle m_startSound;
    TimerHandle m_resetWork;
    bool m_startCuePlayed = false;
    std::optional<QDateTime> m_pressedAt;
    std::optional<Clock::Duration> m_pressedAtUptime;
    bool m_triggerHeld = false;
    std::optional<Clock::Duration> m_pendingPhasePress;
    std::optional<Clock::Duration> m_fnDiagnosticDeadline;
    TimerHandle m_mockTimer;
    TimerHandle m_duckWork;
    // Uptime of the current recording's audio start.
    std::optional<Clock::Duration> m_audioStartedAt;
    QMetaObject::Connection m_accountWatch;
    QMetaObject::Connection m_accountEmailWatch;

    // Gestures and meetings.
    TimerHandle m_meetingGestureTimeout;
    bool m_secondPressPending = false;
    std::optional<QUuid> m_activeMeetingCaptureID;
    QHash<const DictationJob*, QUuid> m_meetingCaptureIDs;

    // Warm speech-to-text connections.
    std::shared_ptr<STTSession> m_warm;
    std::optional<QStringList> m_warmConfiguration;
    TimerHandle m_warmTimer;
    std::optional<QDateTime> m_warmBlockedUntil;
    WarmReconnectPolicy m_warmPolicy;
    WarmConnectionEnvironment m_warmEnvironment;
    std::shared_ptr<NetworkPathProviding> m_networkPath;
    std::shared_ptr<WarmNetworkAllowance> m_networkAllowance;
    std::function<void()> m_cancelWarmRetry;
    std::function<void()> m_cancelWarmHealth;
    std::function<void()> m_cancelWarmRenewal;
    int m_warmRetryGeneration = 0;
    int m_networkProbeGeneration = 0;
    std::shared_ptr<STTSession> m_warmReplacement;
    bool m_warmPathLossLogged = false;
    std::optional<QString> m_statusBeforeReconnect;
    int m_warmSessionsOpened = 0;
    QStringList m_warmLearnedKeywords;
    QStringList m_warmReplacementLearnedKeywords;
    QStringList m_activeSessionLearnedKeywords;
    int m_freshSessionsForChangedHints = 0;

    // Saved recordings and cards.
    Clock::Duration m_lastRecoverySweep{};
    std::optional<QString> m_retryRecordingURL;
    std::shared_ptr<DurableSTTSession> m_pendingCopyRecording;
    bool m_pendingCopyRequiresRecovery = false;
    QUuid m_copyCardID = QUuid::createUuid();

    // Delivery on return.
    std::optional<InsertionTarget> m_deliveryTarget;
    bool m_deliverySmartSpacing = false;
    bool m_deliveryDryRun = false;
    std::vector<QMetaObject::Connection> m_deliveryObservers;
    TimerHandle m_deliveryTimer;
    int m_deliverySequence = 0;

    // Learned-term notice.
    TimerHandle m_learnedNoticeWork;
    std::optional<QUuid> m_learnedNoticeID;
    QList<QUuid> m_learnedNoticeIDs;
    struct PendingLearnedNotice {
        QStringList terms;
        QList<QUuid> ids;
        QDateTime at;
    };
    std::optional<PendingLearnedNotice> m_pendingLearnedNotice;

    // Last, so that it goes first: everything queued for later sees the controller gone.
    LifetimeGuard m_lifetime;
};
