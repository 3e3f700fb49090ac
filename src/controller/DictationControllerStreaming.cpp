// A session's results for one job: partial, stable and tentative text while
// recording, progress of a durable session, and the final transcript that
// starts processing or ends the dictation.
#include "controller/DictationController.h"

#include "audio/AudioSilenceMonitor.h"
#include "cleanup/early/EarlyCleanupCoordinator.h"
#include "cleanup/pipeline/CleanupPipeline.h"
#include "cleanup/pipeline/CleanupSnapshotIdentity.h"
#include "cleanup/pipeline/LongTextCleanup.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "core/error/ErrorText.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "overlay/model/OverlayModel.h"
#include "product/STTError.h"
#include "product/Settings.h"
#include "stt/DurableSTTSession.h"
#include "stt/StableTextProviding.h"
#include "stt/TentativeTranscriptProviding.h"

#include <QThread>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString reconnecting = QStringLiteral("Reconnecting…");

}

// Every callback acts only while the job keeps the generation it had here and
// the session is still the job's own.
void DictationController::attachSession(const std::shared_ptr<STTSession>& session,
                                        const std::shared_ptr<DictationJob>& job)
{
    const JobGuard guard = guardJob(job);
    const std::weak_ptr<STTSession> weakSession = session;
    const auto ownSession = [weakSession](const DictationJob& live) {
        const auto alive = weakSession.lock();
        return alive && live.session == alive;
    };
    session->onPartial = [this, guard, ownSession](const QString& text) {
        if (const auto live = guard.job(); live && ownSession(*live))
            gotPartial(text, live);
    };
    session->onFinal = [this, guard, ownSession](const STTResult& result) {
        if (const auto live = guard.job(); live && ownSession(*live))
            gotFinal(result, live);
    };
    if (const auto durable = std::dynamic_pointer_cast<DurableSTTSession>(session)) {
        durable->onProgress = [this, guard, ownSession](const QString& text) {
            if (const auto live = guard.job(); live && ownSession(*live) && live == m_current)
                gotProgress(text, *live);
        };
    }
    if (auto* stable = dynamic_cast<StableTextProviding*>(session.get())) {
        stable->onStableText
            = [this, guard, weakSession](const QString& text) { gotStableText(text, weakSession, guard); };
    }
    auto* tentative = dynamic_cast<TentativeTranscriptProviding*>(session.get());
    if (tentative && m_tentativeCleanupEnabled && job->earlyCleanup && job->mode == DictationMode::rewrite) {
        const std::weak_ptr<EarlyCleanupCoordinator> weakCoordinator = job->earlyCleanup;
        tentative->onTentativeTranscript = [guard, ownSession, weakCoordinator](const TentativeTranscriptEvent& event) {
            const auto live = guard.job();
            const auto coordinator = weakCoordinator.lock();
            if (!live || !coordinator || !ownSession(*live) || coordinator->generation() != guard.generation()
                || live->translating)
                return;
            if (event.kind == TentativeTranscriptEvent::Kind::candidate
                && live->stage != DictationJob::Stage::recording)
                return;
            coordinator->tentativeTranscriptArrived(event);
        };
    }
}

void DictationController::gotPartial(const QString& text, const std::shared_ptr<DictationJob>& job)
{
    if (job->stage != DictationJob::Stage::recording && job->stage != DictationJob::Stage::finishing)
        return;
    if (!job->timings.firstPartial && !text.isEmpty())
        job->timings.firstPartial = m_clock.wallTime();
    m_silenceMonitor->noteTranscriptActivity(text, job->generation, m_clock.uptime());
    job->partial = text;
    if (job == m_current)
        m_overlay->setText(text);
}

void DictationController::gotProgress(const QString& text, DictationJob& job)
{
    if (!text.isEmpty()) {
        if (text == reconnecting && m_statusLine != reconnecting)
            m_statusBeforeReconnect = m_statusLine;
        setStatusLine(text);
    } else {
        if (m_phase == Phase::recording && m_statusLine == reconnecting) {
            if (m_statusBeforeReconnect)
                setStatusLine(*m_statusBeforeReconnect);
            else if (m_translating)
                setStatusLine(u"Listening — translating to "_s + m_overlay->targetLanguage());
            else
                setStatusLine(u"Listening…"_s);
        }
        m_statusBeforeReconnect.reset();
    }
    m_overlay->setStatusDetail(text);
    if (text.isEmpty() && job.meetingTranscript && m_phase == Phase::recording) {
        setStatusLine(u"Recording meeting…"_s);
        m_overlay->setStatusDetail(m_statusLine);
    }
}

void DictationController::gotStableText(const QString& text, const std::weak_ptr<STTSession>& session,
                                        const JobGuard& guard)
{
    if (!MainQueue::isCurrent()) {
        MainQueue::async([this, text, session, guard] {
            if (guard.holds())
                gotStableText(text, session, guard);
        });
        return;
    }
    const auto live = guard.job();
    const auto own = session.lock();
    if (!live || !own || live->session != own)
        return;
    if (live == m_current && m_seams.onStableText)
        m_seams.onStableText(text);
    if (live->stage != DictationJob::Stage::recording || live->translating)
        return;
    if (live->earlyCleanup && live->earlyCleanup->generation() == guard.generation())
        live->earlyCleanup->stableTextArrived(text);
}

void DictationController::gotFinal(const STTResult& result, const std::shared_ptr<DictationJob>& job)
{
    const bool recording = job->stage == DictationJob::Stage::recording;
    const bool finishing = job->stage == DictationJob::Stage::finishing;
    if ((recording || finishing) && isEmptyRecording(result)) {
        job->trace->mark(DictationPhase::finalTranscript);
        finishEmptyResult(job);
        return;
    }
    if (finishing) {
        job->timings.transcript = m_clock.wallTime();
        job->trace->mark(DictationPhase::finalTranscript);
    }
    if (finishing && result.isSuccess()) {
        setProviderNotice(std::nullopt);
        m_warmKeeper->transcriptCompleted();
        startProcessing(result.text().trimmed(), job);
        return;
    }
    if ((recording || finishing) && !result.isSuccess()) {
        if (STTError::isProviderRefusal(result.error())) {
            try {
                std::rethrow_exception(result.error());
            } catch (const STTError& error) {
                setProviderNotice(error.detail());
            } catch (...) {
            }
        }
        fail(ErrorText::userTextOf(result.error()), std::nullopt, job, FailureClass::stt);
    }
}

// Processing runs as a task of its own; it starts only while the job still
// waits for it, since a cancel may come between the result and the start.
void DictationController::startProcessing(QString raw, const std::shared_ptr<DictationJob>& job)
{
    job->processingTask = std::make_shared<CancellationSource>();
    const JobGuard guard = guardJob(job, job->processingTask->token());
    MainQueue::async([this, raw = std::move(raw), guard] {
        if (const auto live = guard.job(DictationJob::Stage::finishing))
            auto processing = process(raw, live);
    });
}

bool DictationController::isEmptyRecording(const STTResult& result)
{
    if (result.isSuccess())
        return result.text().trimmed().isEmpty();
    try {
        std::rethrow_exception(result.error());
    } catch (const STTError& error) {
        return error.kind() == STTError::Kind::noAudio;
    } catch (...) {
        return false;
    }
}

// An empty result ends quietly; a notice and a kept recording only when the
// microphone heard enough speech and the audio was not a replay.
void DictationController::finishEmptyResult(const std::shared_ptr<DictationJob>& job)
{
    const AudioSilenceMonitor::SpeechStatistics statistics
        = job->speechStatistics.value_or(m_silenceMonitor->speechStatistics(job->generation));
    const QString peak
        = std::isfinite(statistics.peakDBFS) ? QString::asprintf("%.1f", statistics.peakDBFS) : u"-inf"_s;
    Log::info(u"empty result: audible="_s + QString::number(statistics.audibleMilliseconds) + u" peak="_s + peak
              + u" partialChars="_s + QString::number(job->partial.size()));
    std::optional<QString> notice;
    bool kept = false;
    if (!job->replayingSavedRecording
        && std::chrono::milliseconds(statistics.audibleMilliseconds) >= emptyResultNoticeAfter()) {
        if (!m_newestOutcome || m_newestOutcome->sequence <= job->sequence)
            m_newestOutcome = NewestOutcome{job->sequence, std::nullopt};
        if (job->recording && job->recording->keepRecordingAfterEmptyResult(m_clock.wallTime())) {
            Log::info(u"empty result: recording retained for manual Retry for 24 hours"_s);
            kept = true;
        }
        notice = emptyResultNotice();
    }
    finishSilently(job, notice, kept);
}

// Everything the runner needs is taken now: it touches no controller state.
std::shared_ptr<EarlyCleanupCoordinator> DictationController::makeEarlyCleanup(const std::shared_ptr<DictationJob>& job)
{
    const std::weak_ptr<DictationJob> weakJob = job;
    const LifetimeGuard::Watcher alive = m_lifetime.watch();
    const Settings* settings = m_settings;
    EarlyCleanupCoordinator::Setup setup;
    setup.generation = job->generation;
    setup.mode = job->mode;
    setup.rewritePromptOverride = job->rewritePromptOverride;
    setup.settings = settings;
    setup.tentativeCleanupEnabled = m_tentativeCleanupEnabled;
    setup.clock = &m_clock;
    setup.context = [weakJob, alive]() -> EarlyCleanupCoordinator::Context {
        const auto live = weakJob.lock();
        if (!alive.alive() || !live)
            return {};
        const InsertionTarget& target = live->target;
        const bool finishingThere
            = target.processIdentifier && live->finishingAppsAtStart.contains(*target.processIdentifier);
        return {finishingThere ? std::nullopt : target.precedingText, target.bundleID};
    };
    setup.identity = [weakJob, settings]() -> std::optional<CleanupPipeline::SnapshotIdentity> {
        const auto live = weakJob.lock();
        if (!live)
            return std::nullopt;
        return CleanupPipeline::snapshotIdentity(*settings, live->vocabulary.value_or(settings->dictionaryTerms()));
    };
    setup.runner = [vocabulary = job->vocabulary, trace = job->trace, client = m_seams.cleanupClient, vyn = job->vyn,
                    settings, clock = &m_clock](CleanupPipeline::Request request, EarlyCleanupCoordinator::Kind kind,
                                                CancellationToken token) -> QCoro::Task<CleanupPipeline::Outcome> {
        request.vocabulary = vocabulary;
        LongTextProcessing::Tuning base;
        base.callObserver = kind == EarlyCleanupCoordinator::Kind::remainder ? trace : trace->hiddenObserver();
        LongTextProcessing::RunEnvironment environment;
        environment.clock = clock;
        environment.call.cancellation = token;
        auto run = CleanupPipeline::run(std::move(request), *settings, client,
                                        EarlyCleanupCoordinator::tuning(kind, std::move(base)), vyn, {}, {},
                                        std::move(environment));
        co_return co_await run;
    };
    return std::make_shared<EarlyCleanupCoordinator>(std::move(setup));
}
