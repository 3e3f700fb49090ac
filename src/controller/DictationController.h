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
#include "controller/QueuedDictationCard.h"
#include "controller/connection/WarmConnectionKeeper.h"
#include "controller/delivery/InsertionOrder.h"
#include "controller/meeting/MeetingCaptures.h"
#include "controller/microphone/MicrophoneTest.h"
#include "controller/notices/LearnedNotices.h"
#include "controller/timing/FailureClass.h"
#include "controller/timing/PhaseOutcome.h"
#include "controller/timing/PhaseStopCause.h"
#include "controller/translation/TranslationTargets.h"
#include "core/EnumTable.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"
#include "core/time/TimerHandle.h"
#include "insertion/DeliveryOnReturn.h"
#include "insertion/InsertionTarget.h"
#include "overlay/model/OverlayState.h"
#include "product/DictationMode.h"
#include "stt/STTResult.h"
#include "stt/WarmConnectionEnvironment.h"
#include "stt/WarmNetworkAllowance.h"
#include "stt/WarmReconnectPolicy.h"
#include "trigger/FnMeetingGesture.h"
#include "trigger/FnTranslationGesture.h"
#include "trigger/HotkeyMonitor.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class AudioCapture;
class CorrectionLearningCoordinator;
class AudioSilenceMonitor;
class InputActivity;
class NetworkPathProviding;
class OverlayModel;
class OverlayPresenter;
class Settings;
class Workspace;
class VynDeciding;
class HotkeyEvent;
namespace TranscriptRoutes {
struct Text;
}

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
    static std::chrono::milliseconds emptyResultNoticeAfter();
    static QString emptyResultNotice();
    static const QStringList& pasteLastPassThroughBundleIDs();

    // ======================= Derived members =======================

    bool isBusy() const;
    bool canPasteLastFromShortcut() const;
    bool isWarmBlocked() const;
    bool hasWarmSession() const { return m_warmKeeper->warm() != nullptr; }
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

    // ======================= Collaborators set after construction =======================

    // Set by the application when it configures correction learning.
    void setCorrectionLearning(std::shared_ptr<CorrectionLearningCoordinator> coordinator);
    CorrectionLearningCoordinator* correctionLearning() const { return m_correctionLearning.get(); }
    // The trigger-key monitor, held weakly; assigning it installs its three hooks.
    void setHotkey(HotkeyMonitor* monitor);
    HotkeyMonitor* hotkey() const { return m_hotkey.data(); }
    // Finishes the job's phase trace and hands its line to the sink (once).
    void endTrace(DictationJob& job, const PhaseOutcome& outcome);

    // ======================= Triggers and gestures =======================

    // One trigger-key event; whether the monitor takes the key. `timestamp`
    // is the event's uptime (absent: the monitor's stamp, else now).
    bool handleHotkey(const HotkeyEvent& event, std::optional<Clock::Duration> timestamp = std::nullopt);
    // The back-to-back start while the current dictation still finishes.
    void startWhileFinishing(DictationMode mode, bool fromConsumedShortcut);
    bool canStartWhileFinishing() const;
    void pasteLastFromShortcut();
    // The idle handle and whether the monitor runs, on the overlay.
    void showHandle();

    // ======================= Beginning, capture, streaming, finishing =======================

    void start(DictationMode mode, bool previewOnly = false, bool fromConsumedShortcut = false);
    void finish(PhaseStopCause cause, std::optional<Clock::Duration> atUptime = std::nullopt);
    void cancel(const QString& reason, bool silent = false);
    void checkCaptureHealth(std::optional<Clock::Duration> now = std::nullopt);
    void checkSilence(std::optional<Clock::Duration> now = std::nullopt);
    void attachSession(const std::shared_ptr<STTSession>& session, const std::shared_ptr<DictationJob>& job);
    // Whether the account rule refuses a recording: never a back-to-back
    // start or a scripted session; else the account service chosen without a sign-in.
    static bool blocksRecordingForSignIn(bool keepingPrevious, bool realSession, bool usesTalvenoraAccount,
                                         const std::function<bool()>& hasSignIn);
    // Readies the current job's cleanup: model warm-up, rewrite check, early cleanup.
    void prepareDictationCleanup();
    std::shared_ptr<VynDeciding> resolveVyn(DictationMode mode);
    std::shared_ptr<EarlyCleanupCoordinator> makeEarlyCleanup(const std::shared_ptr<DictationJob>& job);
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

    // The system is about to sleep: every dictation in flight fails, its recording kept.
    void handleSystemSleep();
    // The application quits: everything in flight is checkpointed, nothing shown.
    void handleAppTermination();
    // Types the last text again (the card on screen, the newest outcome or the history).
    void repeatLastInsert();
    // A preview dictation that finishes by itself after `duration`.
    void runTest(Clock::Duration duration);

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

    // -------- What happens to a final transcript (ctlproc; processing/, delivery/, cards/,
    // recordings/, notices/ and DictationController{Processing,Delivery,Cards,Recordings,Return,Notices}.cpp) --------

    // The newest dictation's outcome, for paste-last; a late one never replaces a later one.
    void noteOutcome(int sequence, std::optional<QString> text);
    // The job's error; published as the last error when it is the current job.
    void noteError(std::optional<QString> message, DictationJob& job);
    static QString failureMessage(const QString& message, bool saved, bool canRetry);
    static QString withoutSavedClaims(const QString& message);
    // Text that could not be typed, on a card with Copy.
    void showResultCard(const QString& text, const QString& reason, std::shared_ptr<DurableSTTSession> recording,
                        bool requiresRecovery);
    void copyResultCard(const QUuid& card);
    const QUuid& copyCardID() const { return m_copyCardID; }
    // A job that ended while not current: its card waits for the bar.
    void settleInBackground(const std::shared_ptr<DictationJob>& job, const QString& text,
                            std::optional<QString> cardReason, std::optional<QueuedDictationCard::Delivery> delivery);
    void failInBackground(const std::shared_ptr<DictationJob>& job, const QString& message, FailureClass failure);
    void enqueueCard(QueuedDictationCard card);
    bool showQueuedCardIfFree();
    // Ordered delivery: who was typed where last.
    const InsertionOrder& insertionOrder() const { return m_insertionOrder; }
    void noteInsertion(qint32 pid, int sequence) { m_insertionOrder.noteInsertion(pid, sequence); }
    void noteOvertaken(int before);
    // Saved recordings and Retry.
    void discardRecovery();
    void sweepCompletedRecoveries();
    void retryLastRecording();
    void retryRecording(const QString& folder);
    std::optional<QString> savedRecording(const QString& folder) const;
    std::optional<QString> ownSavedRecording(const DictationJob* job = nullptr) const;
    void discardCompletedCardRecording(std::optional<QString> keeping, bool deferred);
    const std::optional<QString>& retryRecordingURL() const { return m_retryRecordingURL; }
    // Delivery on return to the application a text was meant for.
    void armDeliveryOnReturn(const QString& text, const InsertionTarget& original, bool smartSpacing, bool dryRun,
                             int sequence);
    static QString pendingDeliveryHint(const QString& appName);
    // Learned-term notices.
    void showLearnedNotice(const QStringList& terms, const QList<QUuid>& ids, std::optional<QRectF> caret,
                           bool holdWhileBusy);
    void showAlreadyInDictionaryNotice(const QStringList& terms);
    void hideLearnedNotice();
    void undoLearnedNotice();
    LearnedNotices& learnedNotices() const { return *m_learnedNotices; }

    // ======================= Timing, connections, translation, meeting, microphone test
    // (timing/, connection/, translation/, meeting/, microphone/) =======================

    // ---- Warm connections and the network path (connection/DictationControllerConnections.cpp) ----
    // The gesture became an ordinary dictation, or the recording ended: the
    // meeting microphone relay stops and its kept audio goes.
    void dropMeetingMicrophoneRelay();
    void dropMeetingMicrophonePrefix();

    // The 60-second upkeep of the warm connection and the saved recordings.
    void idleConnectionTick();
    void networkPathChanged(bool available);
    // Keeps, renews or opens the warm session (only while idle).
    void warmUp(bool ignoreDelay);
    // Forgets failures and the refusal pause and opens at once.
    void retryProviders();
    // The system woke: a new sleep epoch, and the warm session is replaced 3 s later.
    void handleSystemWake();
    // Termination: every warm timer stops and every warm session closes.
    void endWarmConnections();
    WarmConnectionKeeper& warmConnections() const { return *m_warmKeeper; }

    // ---- Translation mode (translation/DictationControllerTranslation.cpp) ----
    // From idle: a hands-free clean recording translated into `target` (or
    // the remembered target).
    void startTranslation(std::optional<QString> target = std::nullopt);
    void setTranslationLanguage(const QString& code);
    // Favourites the number keys reach: only while a translation records.
    int translationSlotCount() const;
    // Favourite `n` (from 1); false outside a translation recording or past the favourites.
    bool selectTranslationFavorite(int n);

    // ---- Meeting transcripts (meeting/DictationControllerMeetings.cpp) ----
    // From the menu: a hands-free meeting recording, when idle and the meeting side agrees.
    void startMeetingTranscript();
    // The third fn press came back in time: the running recording becomes a
    // meeting transcript (or is cancelled when the meeting side refuses).
    // The trigger gestures clear their own state before they call it.
    void promoteToMeetingTranscript();
    MeetingCaptures& meetings() { return m_meetings; }

    // ---- Microphone test (microphone/DictationControllerMicrophone.cpp) ----
    void startMicTest();
    void stopMicTest();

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
    void showListening(const std::shared_ptr<DictationJob>& job, bool keepingPrevious);
    bool refusesRecording(bool keepingPrevious, bool quiet);
    bool microphoneAllowed();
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
    // (ctlproc)
    void installProcessingActions();
    QCoro::Task<std::optional<TranscriptRoutes::Text>> routeText(QString raw, std::shared_ptr<DictationJob> job,
                                                                 JobGuard guard, bool cjkSpacing);
    void showSectionProgress(const JobGuard& guard, int section, int sections);
    bool handMeetingTranscriptOver(const std::shared_ptr<DictationJob>& job, const QString& text);
    bool isOvertaken(const DictationJob& job) const;
    std::vector<InsertionOrder::Earlier> earlierJobsToWaitFor(const DictationJob& job) const;
    QCoro::Task<bool> waitBeforeTyping(std::shared_ptr<DictationJob> job, JobGuard guard);
    void deliver(const std::shared_ptr<DictationJob>& job, const TranscriptRoutes::Text& routed, const QString& raw,
                 bool cjkSpacing);
    void recordDelivery(DictationJob& job, const QString& raw, const QString& delivered,
                        const TranscriptRoutes::Text& routed);
    void present(QueuedDictationCard card);
    void configureDeliveryOnReturn();
    void stopDeliveryObservation();
    DeliveryOnReturn::AttemptResult attemptDeliveryOnReturn(const QString& text);
    void deliveryDisarmed(DeliveryOnReturn::DisarmReason reason, const QString& text);
    void deliveredOnReturn(const QString& text, qint64 elapsedMs);
    void waitingForField();
    bool cardShowsUncopied(const QString& text) const;

    // ---- Phase timing, warm connections, translation, meetings and the microphone test (timing/,
    // connection/, translation/, meeting/, microphone/) ----
    std::unique_ptr<WarmConnectionKeeper> makeWarmKeeper();
    // The rule by which a starting dictation takes the warm session over;
    // records how its session was obtained on the job's trace.
    WarmConnectionKeeper::Takeover takeWarmSession(DictationJob& job);
    void enterTranslationMode(bool deferSideEffects);
    void commitTranslationMode();
    void installTranslationActions();
    // The capture of a meeting transcript starts with the current job's generation as its id.
    void startMeetingCapture();
    void stopMeetingCapture(bool drain, bool interrupted);
    void failMeetingTranscript(const DictationJob& job);
    std::unique_ptr<MicrophoneTest> makeMicrophoneTest();

    // ---- Triggers and gestures (DictationControllerTriggers.cpp) ----
    bool triggerDown(const TriggerKey& key, Clock::Duration at, bool fromMonitor);
    bool pressDuringRecording(const TriggerKey& key, Clock::Duration at);
    bool triggerUp(const TriggerKey& key, Clock::Duration at);
    bool otherKeyDown(Clock::Duration at);
    bool escapePressed();
    bool monitorInterrupted();
    bool doubleTapEnabled() const;
    bool meetingGestureEnabled() const;
    Clock::Duration holdThreshold() const;
    void scheduleMeetingGestureTimeout(Clock::Duration after);
    void clearMeetingGesture();
    void commitMeetingGesture(bool playStartCue);
    void dismissCard();
    void logShortcutPress(const HotkeyEvent& event, Clock::Duration at) const;

    // ---- Sleep, termination and paste-last (DictationControllerSystem.cpp) ----
    void pasteLastAttempt(Clock::Duration pressedAt);
    void showPasteLastProblem(const QString& text, const QString& reason);
    void watchAccount();
    void accountChanged();

    // ---- Construction steps (DictationController.cpp) ----
    void checkFixtureContract(const Setup& setup) const;
    void installLiveSeams();
    void installOverlayActions();
    void onOverlayTap();

    // ======================= Stored state =======================

    // Collaborators.
    std::shared_ptr<CorrectionLearningCoordinator> m_correctionLearning;
    QPointer<HotkeyMonitor> m_hotkey;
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
    InsertionOrder m_insertionOrder;
    struct NewestOutcome {
        int sequence = 0;
        std::optional<QString> text;
    };
    std::optional<NewestOutcome> m_newestOutcome;

    // Recording and trigger.
    TimerHandle m_recordingTimer;
    TimerHandle m_maxTimer;
    // The limit the running recording was started with; its warning counts
    // down to it.
    Clock::Duration m_recordingLimit{0};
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
    TimerHandle m_pasteLastRetry;
    TimerHandle m_testRunEnd;
    // Uptime of the current recording's audio start.
    std::optional<Clock::Duration> m_audioStartedAt;
    std::vector<QMetaObject::Connection> m_accountWatch;

    // Gestures and meetings.
    FnTranslationGesture m_fnTranslationGesture;
    FnMeetingGesture m_fnMeetingGesture;
    std::optional<TriggerKey> m_heldTriggerKey;
    TimerHandle m_meetingGestureTimeout;
    bool m_secondPressPending = false;
    // The capture ids of meeting transcripts and the current recording's relay.
    MeetingCaptures m_meetings;

    // Warm speech-to-text connections (the keeper holds the warm and the
    // replacement session, the policy, the pause and every warm timer).
    std::unique_ptr<WarmConnectionKeeper> m_warmKeeper;
    WarmConnectionEnvironment m_warmEnvironment;
    std::shared_ptr<NetworkPathProviding> m_networkPath;
    std::shared_ptr<WarmNetworkAllowance> m_networkAllowance;
    std::optional<QString> m_statusBeforeReconnect;
    QStringList m_activeSessionLearnedKeywords;

    // Translation targets and the microphone test, over the settings, the overlay and the capture.
    std::unique_ptr<TranslationTargets> m_translationTargets;
    std::unique_ptr<MicrophoneTest> m_micTest;

    // Saved recordings and cards.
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

    // Learned-term notices (ctlproc).
    std::unique_ptr<LearnedNotices> m_learnedNotices;

    // Last, so that it goes first: everything queued for later sees the controller gone.
    LifetimeGuard m_lifetime;
};

struct DictationControllerPhaseRow {
    DictationController::Phase value;
    QStringView raw;
};

template <>
struct EnumTable<DictationController::Phase> {
    static constexpr std::array<DictationControllerPhaseRow, 4> rows{{
        {DictationController::Phase::idle, u"idle"},
        {DictationController::Phase::recording, u"recording"},
        {DictationController::Phase::finishing, u"finishing"},
        {DictationController::Phase::processing, u"processing"},
    }};
};
static_assert(enumRowsInDeclarationOrder<DictationController::Phase>());
