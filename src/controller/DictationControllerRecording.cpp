// Beginning a recording: the job, the session (warm or fresh), the
// microphone or the mock audio, the overlay, and the recording clock.
#include "controller/DictationController.h"

#include "account/TalvenoraAccount.h"
#include "audio/AudioCapture.h"
#include "audio/AudioDucking.h"
#include "audio/AudioSilenceMonitor.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "controller/timing/PhaseMode.h"
#include "core/error/ErrorText.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "engines/MockSTTSession.h"
#include "engines/STTFactory.h"
#include "insertion/DeliveryOnReturn.h"
#include "insertion/InsertionCaretRecovery.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "learning/vocabulary/EffectiveVocabulary.h"
#include "llm/LLMWarmup.h"
#include "llm/VynClient.h"
#include "overlay/model/OverlayModel.h"
#include "platform/Permissions.h"
#include "product/MicPreference.h"
#include "product/RecordingLimit.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "product/UITestEnvironment.h"
#include "stt/DurableSTTSession.h"
#include "trigger/HotkeyMonitor.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

double seconds(Clock::Duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The default mode shows no label; the others show their raw name.
QString modeLabel(DictationMode mode)
{
    return mode == DictationMode::clean ? QString() : ::rawValue(mode);
}

}

void DictationController::start(DictationMode mode, bool previewOnly, bool fromConsumedShortcut)
{
    if (m_phase != Phase::idle)
        return;
    beginRecording(mode, previewOnly, false, fromConsumedShortcut, false, std::nullopt);
}

void DictationController::beginRecording(DictationMode mode, bool previewOnly, bool keepingPrevious,
                                         bool fromConsumedShortcut, bool meetingTranscript,
                                         std::optional<Clock::Duration> meetingGesturePress)
{
    if (m_hotkey && m_hotkey->isChoosingShortcut())
        return;
    if (refusesRecording(keepingPrevious, meetingTranscript || meetingGesturePress))
        return;
    if (!meetingTranscript)
        InsertionCaretRecovery::recordingWillStart(fromConsumedShortcut);
    if (m_correctionLearning)
        m_correctionLearning->cancel(LearnerCancelReason::newDictation);
    hideLearnedNotice();
    m_deliveryOnReturn->disarm(DeliveryOnReturn::DisarmReason::newDictation);
    for (QueuedDictationCard& card : m_queuedCards)
        card = card.withoutDelivery();
    stopMicTest();
    if (!keepingPrevious) {
        if (m_current->processingTask)
            m_current->processingTask->cancel();
        m_current->stopEarlyCleanup();
    }
    const auto job = beginJob(keepingPrevious);
    clearMeetingGesture();
    if (meetingGesturePress) {
        m_fnMeetingGesture.begin(*meetingGesturePress);
        scheduleMeetingGestureTimeout(holdThreshold());
    }
    dropMeetingMicrophoneRelay();
    job->meetingTranscript = meetingTranscript;
    const std::optional<Clock::Duration> press = std::exchange(m_pendingPhasePress, std::nullopt);
    job->trace->recordPressAt(press, !press);
    job->trace->setMode(PhaseModes::of(mode));
    {
        std::lock_guard lock(m_captureHeartbeat->lock);
        m_captureHeartbeat->generation = job->generation;
        m_captureHeartbeat->latest = m_clock.uptime();
    }
    m_silenceMonitor->reset(job->generation, m_clock.uptime());
    discardCompletedCardRecording(std::nullopt, true);
    job->recording.reset();
    m_pendingCopyRecording.reset();
    m_pendingCopyRequiresRecovery = false;
    m_retryRecordingURL.reset();
    job->preserveRecovery = false;
    job->replayingSavedRecording = false;
    setRecordingSeconds(0);
    m_overlay->setElapsedSeconds(0);
    m_overlay->setStatusDetail({});
    m_overlay->setResultWarning({});
    m_startCuePlayed = false;
    job->mode = mode;
    job->rewritePromptOverride
        = m_seams.rewritePromptReader ? m_seams.rewritePromptReader() : m_settings->rewritePromptOverride();
    if (!meetingTranscript && !m_fnMeetingGesture.isPending())
        prepareDictationCleanup();
    job->dryRun = m_dryRun || previewOnly || m_headlessOverlapFixture;
    job->countsTowardUsage = !previewOnly && !m_headlessOverlapFixture;
    setHandsFree(meetingTranscript);
    setTranslating(false);
    job->translationLanguage.reset();
    m_overlay->setTranslating(false);
    m_fnTranslationGesture.reset();
    m_secondPressPending = false;
    job->partial.clear();
    setLastError(std::nullopt);
    job->targetRefreshPending = false;
    job->target = InsertionTarget();
    if (!meetingTranscript) {
        const InsertionTarget front = m_seams.initialApplicationReader();
        job->target.processIdentifier = front.processIdentifier;
        job->target.bundleID = front.bundleID;
        job->target.appName = front.appName;
    }
    setPhase(Phase::recording);
    job->stage = DictationJob::Stage::recording;
    if (m_hotkey)
        m_hotkey->setWantsKeyDowns(!meetingTranscript);
    m_resetWork.cancel();
    if (!meetingTranscript) {
        beginInputWatch(job);
        beginReleaseWatch(job);
        beginTargetCapture(job);
    }

    const auto session = chooseSession(job);
    if (!session)
        return;
    job->session = session;
    job->recording = std::dynamic_pointer_cast<DurableSTTSession>(session);
    if (job->recording) {
        job->recording->setAllowsReconnect([allowance = m_networkAllowance] { return allowance->value(); });
        job->recording->configureRecovery(meetingTranscript ? meetingTranscriptMode() : ::rawValue(mode), std::nullopt);
    }
    attachSession(session, job);
    // A meeting's microphone (or one that may become a meeting's) also goes
    // to the meeting side; its capture starts with the audio.
    m_meetings.prepareRelay(meetingTranscript || meetingGesturePress.has_value(), session->sampleRate(), m_clock);
    if (!startAudio(job, session))
        return;
    showListening(job, keepingPrevious);

    m_recordingLimit = RecordingLimit::of(*m_settings);
    scheduleRecordingClock(job->generation);
    m_maxTimer = m_clock.schedule(m_recordingLimit, [this, alive = m_lifetime.watch()] {
        if (!alive.alive())
            return;
        Log::info(u"Maximum duration reached; finishing"_s);
        finish(PhaseStopCause::maxDuration);
    });
    Log::info(u"Recording started (mode="_s + ::rawValue(mode) + u", engine="_s + session->engineName() + u", app="_s
              + job->target.bundleID.value_or(u"?"_s) + u")"_s);
}

// Sign-in in progress or the account service without a sign-in: a card
// before anything changes. A back-to-back start or a scripted session is
// never refused for the account.
bool DictationController::refusesRecording(bool keepingPrevious, bool quiet)
{
    const bool realSession = !m_seams.sessionFactory && !m_useMockSTT && !UITestEnvironment::active();
    const auto refuse = [&](const QString& title, const QString& message) {
        stopMicTest();
        m_overlay->setCanRetry(false);
        showBrief(OverlayState::error(title, message), !quiet, briefCardDuration);
    };
    if (m_accountChanging) {
        const QString message = u"Finish or cancel account sign-in before dictating."_s;
        if (keepingPrevious || !realSession)
            m_overlay->setStatusDetail(message);
        else
            refuse(u"Sign-in is still in progress"_s, message);
        return true;
    }
    if (blocksRecordingForSignIn(keepingPrevious, realSession, m_settings->usesTalvenoraAccount(),
                                 [] { return TalvenoraAccount::shared().signedIn(); })) {
        Log::info(u"Recording not started: no Talvenora sign-in on this Mac"_s);
        m_overlay->setSignInAction(true);
        refuse(notSignedInTitle(), u"Sign in to Talvenora to dictate."_s);
        return true;
    }
    return false;
}

bool DictationController::blocksRecordingForSignIn(bool keepingPrevious, bool realSession, bool usesTalvenoraAccount,
                                                   const std::function<bool()>& hasSignIn)
{
    if (keepingPrevious || !realSession || !usesTalvenoraAccount)
        return false;
    return !hasSignIn();
}

std::shared_ptr<DictationJob> DictationController::beginJob(bool keepingPrevious)
{
    if (!keepingPrevious)
        m_current->renewGeneration();
    ++m_lastJobSequence;
    auto job = std::make_shared<DictationJob>(m_lastJobSequence, DictationPhaseTrace::create(m_seams.phaseClock));
    job->timings.keyDown = m_clock.wallTime();
    m_current = job;
    job->trace->mark(DictationPhase::jobStart);
    for (const auto& background : m_backgroundJobs) {
        if (background->isInFlight() && background->target.processIdentifier)
            job->finishingAppsAtStart.insert(*background->target.processIdentifier);
    }
    const LearnedVocabulary learned = m_seams.learnedVocabularyReader();
    job->learnedVocabulary = learned.edited + learned.learned;
    job->vocabulary = EffectiveVocabulary::merge(m_settings->dictionaryTerms(), learned.edited, learned.learned);
    return job;
}

std::shared_ptr<STTSession> DictationController::chooseSession(const std::shared_ptr<DictationJob>& job)
{
    WarmConnectionKeeper::Takeover takeover = takeWarmSession(*job);
    if (takeover.session) {
        m_activeSessionLearnedKeywords = takeover.learnedKeywords;
        return takeover.session;
    }
    std::shared_ptr<STTSession> session;
    try {
        session = makeSession(job->learnedVocabulary);
    } catch (...) {
        fail(ErrorText::userTextOf(std::current_exception()), std::nullopt, {}, FailureClass::stt);
        return nullptr;
    }
    m_activeSessionLearnedKeywords = job->learnedVocabulary;
    session->connect();
    return session;
}

std::shared_ptr<STTSession> DictationController::makeSession(const QStringList& extraKeywords)
{
    if (m_seams.sessionKeywordsObserver)
        m_seams.sessionKeywordsObserver(extraKeywords);
    if (m_seams.sessionFactory)
        return m_seams.sessionFactory();
    if (m_useMockSTT)
        return std::make_shared<MockSTTSession>(MockSTTSession::defaultText(), &m_clock);
    return std::shared_ptr<STTSession>(STTFactory::make(*m_settings, QString(), extraKeywords));
}

bool DictationController::startAudio(const std::shared_ptr<DictationJob>& job,
                                     const std::shared_ptr<STTSession>& session)
{
    installCaptureCallbacks(job, session);
    if (m_useMockSTT || m_headlessOverlapFixture) {
        if (job->meetingTranscript)
            startMeetingCapture();
        startMockAudio(session);
    } else {
        if (!m_headlessFixture && !microphoneAllowed())
            return false;
        m_audio->setPreferBuiltInMic(m_settings->micPreference() == MicPreference::builtIn);
        if (job->meetingTranscript)
            startMeetingCapture();
        try {
            m_audio->start(session->sampleRate());
        } catch (...) {
            fail(ErrorText::userTextOf(std::current_exception()), std::nullopt, {}, FailureClass::other);
            return false;
        }
    }
    job->trace->mark(DictationPhase::engineStarted);
    job->timings.audioStarted = m_clock.wallTime();
    m_audioStartedAt = m_clock.uptime();
    return true;
}

// Linux grants no microphone per application: an input device is the grant.
bool DictationController::microphoneAllowed()
{
    using Status = Permissions::MicrophoneStatus;
    switch (m_seams.microphoneStatus()) {
    case Status::authorised:
        return true;
    case Status::notDetermined:
        Permissions::requestMicrophone([](bool) {});
        fail(u"Allow the microphone, then try again"_s, std::nullopt, {}, FailureClass::other);
        return false;
    case Status::denied:
    case Status::restricted:
        Permissions::open(Permissions::Pane::microphone);
        fail(u"Microphone access is off for Talvenora Quive — enable it in the desktop's sound settings"_s,
             std::nullopt, {}, FailureClass::other);
        return false;
    }
    return false;
}

// The capture callbacks act only for the recording they were made for.
void DictationController::installCaptureCallbacks(const std::shared_ptr<DictationJob>& job,
                                                  const std::shared_ptr<STTSession>& session)
{
    const JobGuard guard = guardJob(job);
    m_audio->setOnInterruption(guard.guarded([this](DictationJob& live, const QString& text) {
        if (m_phase != Phase::recording || &live != m_current.get())
            return;
        live.preserveRecovery = true;
        live.errorMessage = text;
        setLastError(text);
        m_overlay->setStatusDetail(text);
        setStatusLine(text);
    }));
    m_audio->setOnNotice(guard.guarded([this](DictationJob& live, const QString& text) {
        if (m_phase != Phase::recording || &live != m_current.get())
            return;
        Log::info(u"Microphone notice shown on the bar (no captured audio lost)"_s);
        m_overlay->setStatusDetail(text);
        setStatusLine(text);
    }));
    m_audio->setOnError(guard.guarded([this](DictationJob& live, std::exception_ptr error) {
        if (m_phase == Phase::recording && &live == m_current.get())
            fail(ErrorText::userTextOf(error), std::nullopt, {}, FailureClass::other);
    }));
    m_audio->setOnLevel([overlay = m_overlay.get(), alive = m_lifetime.watch()](float level) {
        // The overlay lives as long as the controller; its feed takes levels from any thread.
        overlay->pushLevel(level);
    });
    m_audio->setOnChunk(chunkHandler(guard, session));
}

// Runs on the capture's thread: it touches only lock-guarded objects and the
// session, and hops to the main queue for everything else.
std::function<void(const QByteArray&)> DictationController::chunkHandler(const JobGuard& guard,
                                                                         const std::shared_ptr<STTSession>& session)
{
    return [heartbeat = m_captureHeartbeat, monitor = m_silenceMonitor, clock = &m_clock, guard,
            weakSession = std::weak_ptr<STTSession>(session), rate = session->sampleRate(), relay = m_meetings.relay(),
            this](const QByteArray& pcm) {
        const Clock::Duration now = clock->uptime();
        {
            std::lock_guard lock(heartbeat->lock);
            if (heartbeat->generation == guard.generation())
                heartbeat->latest = now;
        }
        monitor->observe(pcm, rate, guard.generation(), now);
        if (const auto live = weakSession.lock())
            live->sendAudio(pcm);
        if (relay)
            relay->receive(pcm);
        MainQueue::async([this, guard] {
            if (guard.job())
                firstAudioArrived(guard.generation());
        });
    };
}

// The start cue and the lowering of other audio wait for the first audio.
void DictationController::firstAudioArrived(const QUuid& generation)
{
    if (m_phase != Phase::recording || m_startCuePlayed || m_current->generation != generation)
        return;
    m_startCuePlayed = true;
    m_current->trace->mark(DictationPhase::firstAudio);
    if (m_current->meetingTranscript || m_fnMeetingGesture.isPending())
        return;
    m_seams.soundPlayer(Sounds::Kind::start);
    scheduleDuck(generation);
}

void DictationController::scheduleDuck(const QUuid& generation)
{
    if (m_current->meetingTranscript || m_fnMeetingGesture.isPending())
        return;
    m_duckWork = m_clock.schedule(duckDelay, [this, alive = m_lifetime.watch(), generation] {
        if (!alive.alive())
            return;
        if (m_current->generation == generation && m_phase == Phase::recording && !m_current->meetingTranscript
            && !m_fnMeetingGesture.isPending())
            m_seams.audioDucker->duck();
    });
}

void DictationController::startMockAudio(const std::shared_ptr<STTSession>& session)
{
    m_mockTimer.cancel();
    auto run = std::make_shared<MockAudioRun>();
    run->generation = m_current->generation;
    run->session = session;
    run->sampleRate = session->sampleRate();
    scheduleMockTick(std::move(run));
}

void DictationController::scheduleMockTick(std::shared_ptr<MockAudioRun> run)
{
    m_mockTimer = m_clock.schedule(mockAudioInterval, [this, alive = m_lifetime.watch(), run] {
        if (!alive.alive())
            return;
        scheduleMockTick(run);
        mockTick(*run);
    });
}

void DictationController::mockTick(MockAudioRun& run)
{
    const Clock::Duration now = m_clock.uptime();
    {
        std::lock_guard lock(m_captureHeartbeat->lock);
        if (m_captureHeartbeat->generation == run.generation)
            m_captureHeartbeat->latest = now;
    }
    run.t += seconds(mockAudioInterval);
    m_overlay->pushLevel(float(std::sin(7 * run.t) * 0.35 + 0.35));
    const int samples = int(seconds(mockAudioInterval) * run.sampleRate);
    QByteArray chunk(samples * 2, '\0');
    if (m_seams.mockAudioSignal) {
        for (int i = 0; i < samples; ++i) {
            const double time = i / run.sampleRate + run.t - seconds(mockAudioInterval);
            const double value = std::clamp(m_seams.mockAudioSignal(time), -1.0, 0.999);
            const auto sample = qint16(std::lround(value * 32768));
            chunk[2 * i] = char(sample & 0xff);
            chunk[2 * i + 1] = char((sample >> 8) & 0xff);
        }
    }
    m_silenceMonitor->observe(chunk, run.sampleRate, run.generation, now);
    if (const auto session = run.session.lock())
        session->sendAudio(chunk);
    if (run.firstChunk && m_current->generation == run.generation) {
        run.firstChunk = false;
        m_startCuePlayed = true;
        m_current->trace->mark(DictationPhase::firstAudio);
        scheduleDuck(run.generation);
    }
}

void DictationController::showListening(const std::shared_ptr<DictationJob>& job, bool keepingPrevious)
{
    OverlayModel& overlay = *m_overlay;
    overlay.setShowPreview(m_settings->showPreview());
    overlay.setModeLabel(modeLabel(job->mode));
    const bool blue = job->mode == DictationMode::clean || job->mode == DictationMode::rewrite;
    overlay.setAccent(blue ? OverlayModel::blue() : OverlayModel::teal());
    overlay.setText({});
    overlay.setHandsFree(m_handsFree);
    overlay.setState(OverlayState::listening());
    overlay.startAnimating();
    if (!m_headlessFixture) {
        m_seams.showPanel(true);
        job->trace->mark(DictationPhase::visible);
    }
    setStatusLine(u"Listening…"_s);
    if (job->meetingTranscript) {
        setStatusLine(u"Recording meeting…"_s);
        overlay.setStatusDetail(m_statusLine);
    }
    if (!m_backgroundJobs.empty())
        overlay.setStatusDetail(previousDictationHint());
    if (!m_backgroundJobs.empty() && !keepingPrevious) {
        const auto count = m_backgroundJobs.size();
        Log::info(u"back-to-back: recording started while "_s + QString::number(count) + u" earlier dictation"_s
                  + (count == 1 ? u""_s : u"s"_s) + u" finish"_s);
    }
    m_statusBeforeReconnect.reset();
}

void DictationController::scheduleRecordingClock(const QUuid& generation)
{
    m_recordingTimer = m_clock.schedule(recordingClockInterval, [this, alive = m_lifetime.watch(), generation] {
        if (!alive.alive() || m_current->generation != generation)
            return;
        scheduleRecordingClock(generation);
        recordingTick();
    });
}

void DictationController::recordingTick()
{
    if (m_phase != Phase::recording)
        return;
    Clock::Duration elapsed = Clock::Duration::zero();
    if (m_current->recording)
        elapsed = m_current->recording->captured();
    else if (m_audioStartedAt)
        elapsed = m_clock.uptime() - *m_audioStartedAt;
    setRecordingSeconds(seconds(elapsed));
    m_overlay->setElapsedSeconds(seconds(elapsed));
    const Clock::Duration now = m_clock.uptime();
    checkCaptureHealth(now);
    checkSilence(now);
    if (m_phase != Phase::recording)
        return;
    if (const auto left = RecordingLimit::warningSeconds(m_recordingLimit, elapsed)) {
        QString warning = SharedProduct::Copy::recordingLimitWarning;
        warning.replace(u"{seconds}"_s, QString::number(*left));
        m_overlay->setStatusDetail(warning);
    }
}

// Only the modes that reach a model get their cleanup readied while the user speaks.
void DictationController::prepareDictationCleanup()
{
    const auto job = m_current;
    if (job->mode != DictationMode::clean && job->mode != DictationMode::rewrite)
        return;
    if (!m_headlessOverlapFixture && !m_seams.cleanupClient && !m_useMockSTT)
        LLMWarmup::prewarm(*m_settings);
    job->vyn = resolveVyn(job->mode);
    if (job->vyn)
        job->vyn->prewarm();
    job->earlyCleanup = makeEarlyCleanup(job);
}

std::shared_ptr<VynDeciding> DictationController::resolveVyn(DictationMode mode)
{
    if (mode != DictationMode::rewrite)
        return nullptr;
    if (m_seams.vynResolver)
        return m_seams.vynResolver();
    if (m_seams.cleanupClient)
        return nullptr;
    return VynClient::configured(*m_settings);
}
