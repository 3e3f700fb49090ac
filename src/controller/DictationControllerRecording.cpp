// Beginning a recording: the job, the session (warm or fresh), the
// microphone or the mock audio, the overlay, and the recording clock.
#include "controller/DictationController.h"

#include "audio/AudioCapture.h"
#include "audio/AudioDucking.h"
#include "audio/AudioSilenceMonitor.h"
#include "core/error/ErrorText.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "engines/MockSTTSession.h"
#include "engines/STTFactory.h"
#include "insertion/DeliveryOnReturn.h"
#include "insertion/InsertionCaretRecovery.h"
#include "learning/vocabulary/EffectiveVocabulary.h"
#include "overlay/model/OverlayModel.h"
#include "product/MicPreference.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "stt/DurableSTTSession.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

double seconds(Clock::Duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

QString modeLabel(DictationMode mode)
{
    switch (mode) {
    case DictationMode::rewrite:
        return u"rewrite"_s;
    case DictationMode::light:
        return u"light"_s;
    case DictationMode::verbatim:
        return u"verbatim"_s;
    case DictationMode::clean:
        break;
    }
    return {};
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
                                         std::optional<Clock::Duration>)
{
    if (!meetingTranscript)
        InsertionCaretRecovery::recordingWillStart(fromConsumedShortcut);
    m_deliveryOnReturn->disarm(DeliveryOnReturn::DisarmReason::newDictation);
    for (QueuedDictationCard& card : m_queuedCards)
        card = card.withoutDelivery();
    if (!keepingPrevious) {
        if (m_current->processingTask)
            m_current->processingTask->cancel();
        m_current->stopEarlyCleanup();
    }
    const auto job = beginJob(keepingPrevious);
    job->meetingTranscript = meetingTranscript;
    m_pendingPhasePress.reset();
    {
        std::lock_guard lock(m_captureHeartbeat->lock);
        m_captureHeartbeat->generation = job->generation;
        m_captureHeartbeat->latest = m_clock.uptime();
    }
    m_silenceMonitor->reset(job->generation, m_clock.uptime());
    m_pendingCopyRecording.reset();
    m_pendingCopyRequiresRecovery = false;
    m_retryRecordingURL.reset();
    setRecordingSeconds(0);
    m_overlay->setElapsedSeconds(0);
    m_overlay->setStatusDetail({});
    m_overlay->setResultWarning({});
    m_startCuePlayed = false;
    job->mode = mode;
    job->rewritePromptOverride
        = m_seams.rewritePromptReader ? m_seams.rewritePromptReader() : m_settings->rewritePromptOverride();
    job->dryRun = m_dryRun || previewOnly || m_headlessOverlapFixture;
    job->countsTowardUsage = !previewOnly && !m_headlessOverlapFixture;
    setHandsFree(meetingTranscript);
    setTranslating(false);
    m_overlay->setTranslating(false);
    m_secondPressPending = false;
    setLastError(std::nullopt);
    job->targetRefreshPending = false;
    if (!meetingTranscript) {
        const InsertionTarget front = m_seams.initialApplicationReader();
        job->target.processIdentifier = front.processIdentifier;
        job->target.bundleID = front.bundleID;
        job->target.appName = front.appName;
    }
    setPhase(Phase::recording);
    job->stage = DictationJob::Stage::recording;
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
    if (!startAudio(job, session))
        return;
    showListening(job);

    scheduleRecordingClock(job->generation);
    const auto maximum
        = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(m_settings->maxDurationSeconds()));
    m_maxTimer = m_clock.schedule(maximum, [this, alive = m_lifetime.watch()] {
        if (!alive.alive())
            return;
        Log::info(u"Maximum duration reached; finishing"_s);
        finish(PhaseStopCause::maxDuration);
    });
    Log::info(u"Recording started (mode="_s + ::rawValue(mode) + u", engine="_s + session->engineName() + u", app="_s
              + job->target.bundleID.value_or(u"?"_s) + u")"_s);
}

std::shared_ptr<DictationJob> DictationController::beginJob(bool keepingPrevious)
{
    if (!keepingPrevious)
        m_current->renewGeneration();
    ++m_lastJobSequence;
    auto job = std::make_shared<DictationJob>(m_lastJobSequence);
    m_current = job;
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
    if (m_warm) {
        m_warm->cancel();
        m_warm.reset();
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
        startMockAudio(session);
        m_audioStartedAt = m_clock.uptime();
        return true;
    }
    m_audio->setPreferBuiltInMic(m_settings->micPreference() == MicPreference::builtIn);
    try {
        m_audio->start(session->sampleRate());
    } catch (...) {
        fail(ErrorText::userTextOf(std::current_exception()), std::nullopt, {}, FailureClass::other);
        return false;
    }
    m_audioStartedAt = m_clock.uptime();
    return true;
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
    return
        [heartbeat = m_captureHeartbeat, monitor = m_silenceMonitor, clock = &m_clock, guard,
         weakSession = std::weak_ptr<STTSession>(session), rate = session->sampleRate(), this](const QByteArray& pcm) {
            const Clock::Duration now = clock->uptime();
            {
                std::lock_guard lock(heartbeat->lock);
                if (heartbeat->generation == guard.generation())
                    heartbeat->latest = now;
            }
            monitor->observe(pcm, rate, guard.generation(), now);
            if (const auto live = weakSession.lock())
                live->sendAudio(pcm);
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
    if (!m_current->meetingTranscript)
        scheduleDuck(generation);
}

void DictationController::scheduleDuck(const QUuid& generation)
{
    if (m_current->meetingTranscript)
        return;
    m_duckWork = m_clock.schedule(duckDelay, [this, alive = m_lifetime.watch(), generation] {
        if (!alive.alive())
            return;
        if (m_current->generation == generation && m_phase == Phase::recording && !m_current->meetingTranscript)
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
        scheduleDuck(run.generation);
    }
}

void DictationController::showListening(const std::shared_ptr<DictationJob>& job)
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
    if (!m_headlessFixture)
        m_seams.showPanel(true);
    setStatusLine(u"Listening…"_s);
    if (job->meetingTranscript) {
        setStatusLine(u"Recording meeting…"_s);
        overlay.setStatusDetail(m_statusLine);
    }
    if (!m_backgroundJobs.empty())
        overlay.setStatusDetail(previousDictationHint());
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
    double elapsed = 0;
    if (m_current->recording)
        elapsed = seconds(m_current->recording->captured());
    else if (m_audioStartedAt)
        elapsed = seconds(m_clock.uptime() - *m_audioStartedAt);
    setRecordingSeconds(elapsed);
    m_overlay->setElapsedSeconds(elapsed);
    const Clock::Duration now = m_clock.uptime();
    checkCaptureHealth(now);
    checkSilence(now);
    if (m_phase != Phase::recording)
        return;
    const double left = m_settings->maxDurationSeconds() - m_recordingSeconds;
    if (left <= SharedProduct::Defaults::recordingLimitWarningSeconds) {
        QString warning = SharedProduct::Copy::recordingLimitWarning;
        warning.replace(u"{seconds}"_s, QString::number(std::max(0, int(left))));
        m_overlay->setStatusDetail(warning);
    }
}
