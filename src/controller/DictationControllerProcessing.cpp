// What happens to a final transcript until its text is ready for delivery:
// the route (local, model cleanup, translation, meeting transcript), the
// user's replacements, an empty result, the meeting hand-off; and the small
// operations that end or annotate a dictation without typing.
#include "controller/DictationController.h"

#include "audio/AudioCapture.h"
#include "cleanup/early/EarlyCleanupCoordinator.h"
#include "controller/processing/ModelCleanupRoute.h"
#include "controller/processing/TranslationRoute.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "controller/timing/SessionTimings.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "overlay/model/OverlayModel.h"
#include "product/Replacements.h"
#include "product/Settings.h"
#include "stt/DurableSTTSession.h"
#include "stt/STTSession.h"
#include "stt/StableTextProviding.h"
#include "stt/TentativeTranscriptProviding.h"

using namespace Qt::StringLiterals;

namespace {
void mark(const DictationJob& job, DictationPhase phase)
{
    if (job.trace)
        job.trace->mark(phase);
}

// However a run of process ends: a run that lost its job to a cancel or a
// newer generation ends the trace as cancelled, unless cancelling already
// gave it its own outcome.
class ProcessExit {
public:
    ProcessExit(std::shared_ptr<DictationPhaseTrace> trace, JobGuard guard, std::function<void(const QString&)> sink)
        : m_trace(std::move(trace))
        , m_guard(std::move(guard))
        , m_sink(std::move(sink))
    {
    }
    ~ProcessExit()
    {
        if (!m_trace || m_trace->outcome() || m_guard.holds())
            return;
        if (const auto line = m_trace->finish(PhaseOutcome::cancelled(CancelCode::other)); line && m_sink)
            m_sink(*line);
    }

private:
    std::shared_ptr<DictationPhaseTrace> m_trace;
    JobGuard m_guard;
    std::function<void(const QString&)> m_sink;
};

PhaseRoute localRoute(TranscriptRoute route)
{
    return route == TranscriptRoute::verbatim ? PhaseRoute::verbatim : PhaseRoute::local;
}
}

QCoro::Task<void> DictationController::process(QString raw, std::shared_ptr<DictationJob> job)
{
    const JobGuard guard = guardJob(job, job->processingTask ? job->processingTask->token() : CancellationToken());
    const ProcessExit exit(job->trace, guard, m_seams.phaseTraceSink);

    mark(*job, DictationPhase::cleanupStart);
    if (job->translating && job->trace)
        job->trace->setMode(PhaseMode::translate);
    job->stage = DictationJob::Stage::processing;
    if (job == m_current) {
        setPhase(Phase::processing);
        setStatusLine(job->meetingTranscript ? u"Transcribing…"_s : u"Cleaning up…"_s);
        const bool model = job->mode == DictationMode::clean || job->mode == DictationMode::rewrite;
        m_overlay->setState(model ? OverlayState::cleaning() : OverlayState::transcribing());
    }
    setLastRaw(raw);
    const bool cjkSpacing = m_settings->cjkSpacing();

    // Only this run uses the early cleanup from here on, and only for its own
    // generation and a model route.
    if (job->earlyCleanup && job->earlyCleanup->generation() != job->generation)
        job->earlyCleanup->cancel();
    else if (job->earlyCleanup
             && (job->translating || !(job->mode == DictationMode::clean || job->mode == DictationMode::rewrite)))
        job->earlyCleanup->cancel();
    job.reset(); // held weakly from here on, through the guard

    auto routing = routeText(raw, guard.job(), guard, cjkSpacing);
    std::optional<TranscriptRoutes::Text> routed = co_await routing;
    job = guard.job(DictationJob::Stage::processing);
    if (!routed || !job)
        co_return;

    if (TranscriptRoutes::appliesReplacements(job->meetingTranscript, job->translating, job->mode))
        routed->text = Replacements::apply(m_settings->replacements(), routed->text);
    job->timings.cleaned = m_clock.wallTime();
    mark(*job, DictationPhase::cleanupEnd);

    if (routed->text.trimmed().isEmpty()) {
        // Words went in (the transcript was not empty) and nothing came out:
        // the dictation ends quietly, but its recording stays for a retry.
        finishSilently(job, std::nullopt, true);
        co_return;
    }
    if (job->meetingTranscript) {
        if (handMeetingTranscriptOver(job, routed->text))
            co_return;
        mark(*job, DictationPhase::settleWaitEnd);
        mark(*job, DictationPhase::modifierWaitEnd);
        deliver(job, *routed, raw, cjkSpacing);
        co_return;
    }
    job.reset();
    auto waiting = waitBeforeTyping(guard.job(), guard);
    if (!co_await waiting)
        co_return;
    job = guard.job(DictationJob::Stage::processing);
    if (job)
        deliver(job, *routed, raw, cjkSpacing);
}

QCoro::Task<std::optional<TranscriptRoutes::Text>>
DictationController::routeText(QString raw, std::shared_ptr<DictationJob> job, JobGuard guard, bool cjkSpacing)
{
    const TranscriptRoute route = TranscriptRoutes::choose(job->meetingTranscript, job->translating, job->mode);
    std::shared_ptr<EarlyCleanupCoordinator> early = std::exchange(job->earlyCleanup, nullptr);
    if (early && early->isCancelled())
        early.reset();
    const auto owned = [guard] { return guard.job(DictationJob::Stage::processing) != nullptr; };

    if (route == TranscriptRoute::translation) {
        TranslationRoute::Input input{raw, TranslationRoute::target(job->translationLanguage, *m_settings), cjkSpacing,
                                      job->target.bundleID, m_seams.cleanupClient};
        const auto trace = job->trace;
        job.reset();
        auto translating = TranslationRoute::run(std::move(input), *m_settings, owned, guard.token());
        auto text = co_await translating;
        job = guard.job(DictationJob::Stage::processing);
        if (!text || !job)
            co_return std::nullopt;
        if (trace)
            trace->setRoute(PhaseRoute::translation, std::nullopt, std::nullopt);
        if (text->failure) {
            job->preserveRecovery = true;
            noteError(text->failure, *job);
        }
        co_return text;
    }

    if (route == TranscriptRoute::modelCleanup) {
        ModelCleanupRoute::Input input;
        input.raw = raw;
        input.mode = job->mode;
        input.rewritePromptOverride = job->rewritePromptOverride;
        input.precedingText = job->target.precedingText;
        input.bundleID = job->target.bundleID;
        input.processIdentifier = job->target.processIdentifier;
        input.finishingAppsAtStart = job->finishingAppsAtStart;
        input.vocabulary = job->vocabulary;
        input.vyn = job->vyn;
        input.cjkSpacing = cjkSpacing;
        input.client = m_seams.cleanupClient;
        input.callObserver = job->trace;
        input.clock = &m_clock;
        input.early = early;
        input.progress = [this, guard, alive = m_lifetime.watch()](int section, int sections) {
            MainQueue::async([this, guard, alive, section, sections] {
                if (alive.alive())
                    showSectionProgress(guard, section, sections);
            });
        };
        input.outcomeObserver = m_seams.cleanupOutcomeObserver;
        const auto trace = job->trace;
        input.overlapStarted = [trace] {
            if (trace)
                trace->mark(DictationPhase::overlapStart);
        };
        input.overlapEnded = [trace](const PhaseOverlapDecision& decision) {
            if (!trace)
                return;
            trace->mark(DictationPhase::overlapEnd);
            trace->setOverlap(decision);
        };
        job.reset();
        auto cleaning = ModelCleanupRoute::run(std::move(input), *m_settings, owned, guard.token());
        auto result = co_await cleaning;
        job = guard.job(DictationJob::Stage::processing);
        if (!result || !job)
            co_return std::nullopt;
        if (trace)
            trace->setRoute(result->route, result->formerlyFast, result->vynExcluded);
        if (result->text.failure) {
            job->preserveRecovery = true;
            noteError(result->text.failure, *job);
        }
        co_return result->text;
    }

    if (early)
        early->cancel();
    if (job->trace)
        job->trace->setRoute(localRoute(route), std::nullopt, std::nullopt);
    co_return TranscriptRoutes::Text{
        TranscriptRoutes::localText(route, raw, cjkSpacing, job->target.bundleID, m_settings->dictationLanguages()),
        false, QString(), std::nullopt};
}

void DictationController::showSectionProgress(const JobGuard& guard, int section, int sections)
{
    const auto job = guard.job(DictationJob::Stage::processing);
    if (!job || job != m_current)
        return;
    const QString text
        = u"Cleaning section "_s + QString::number(section) + u" of "_s + QString::number(sections) + u"…"_s;
    setStatusLine(text);
    m_overlay->setStatusDetail(text);
}

// A meeting transcript goes to the meeting side; when that takes it, the
// recording stays on disk and the dictation ends prepared.
bool DictationController::handMeetingTranscriptOver(const std::shared_ptr<DictationJob>& job, const QString& text)
{
    const auto capture = m_meetingCaptureIDs.take(job.get());
    if (capture.isNull() || !m_seams.meetingTranscriptDidFinish || !m_seams.meetingTranscriptDidFinish(capture, text))
        return false;
    noteOutcome(job->sequence, std::nullopt);
    if (job->recording) {
        job->recording->checkpointRecording();
        job->recording->releaseRecoveryOwnership();
    }
    refreshRecovery();
    endTrace(*job, PhaseOutcome::of(PhaseOutcome::Kind::prepared));
    if (job == m_current) {
        reset();
    } else {
        settle(job);
        job->session.reset();
        job->recording.reset();
    }
    return true;
}

void DictationController::finishSilently(const std::shared_ptr<DictationJob>& job, std::optional<QString> notice,
                                         bool keepRecording)
{
    endTrace(*job, PhaseOutcome::of(PhaseOutcome::Kind::empty));
    if (const auto capture = m_meetingCaptureIDs.take(job.get()); !capture.isNull() && m_seams.meetingTranscriptDidFail)
        m_seams.meetingTranscriptDidFail(capture);
    job->stopEarlyCleanup();
    const auto closeSession = [&] {
        if (job->session) {
            job->session->onFinal = nullptr;
            job->session->onPartial = nullptr;
            job->session->cancel();
        }
        if (job->recording) {
            if (keepRecording) {
                job->recording->checkpointRecording();
                job->recording->releaseRecoveryOwnership();
            } else
                job->recording->discardRecording();
        }
        job->recording.reset();
    };
    if (job == m_current) {
        stopRecordingTimers();
        m_audio->stop(m_settings->keepMicWarm());
        closeSession();
        refreshRecovery();
        job->session.reset();
        m_overlay->stopAnimating();
        setLastError(std::nullopt);
        setLastRaw(std::nullopt);
        setStatusLine(u"Ready"_s);
        if (notice) {
            m_overlay->setText({});
            m_overlay->setStatusDetail({});
            showBrief(OverlayState::notice(*notice), false, std::chrono::milliseconds(2200));
        } else {
            reset();
        }
        return;
    }
    closeSession();
    job->session.reset();
    refreshRecovery();
    endReleaseWatch(*job);
    settle(job);
    Log::info(u"back-to-back: earlier dictation finished in the background with no text"_s
              + (notice ? u" (hint not shown)"_s : QString()));
}

void DictationController::settle(const std::shared_ptr<DictationJob>& job)
{
    job->stage = DictationJob::Stage::settled;
    job->stopEarlyCleanup();
    endInputWatch(*job);
    for (STTSession* session :
         {static_cast<STTSession*>(job->session.get()),
          job->recording.get() == job->session.get() ? nullptr : static_cast<STTSession*>(job->recording.get())}) {
        if (!session)
            continue;
        session->onPartial = nullptr;
        session->onFinal = nullptr;
        if (auto* durable = dynamic_cast<DurableSTTSession*>(session))
            durable->onProgress = nullptr;
        if (auto* stable = dynamic_cast<StableTextProviding*>(session))
            stable->onStableText = nullptr;
        if (auto* tentative = dynamic_cast<TentativeTranscriptProviding*>(session))
            tentative->onTentativeTranscript = nullptr;
    }
    const auto found = std::find(m_backgroundJobs.begin(), m_backgroundJobs.end(), job);
    if (found == m_backgroundJobs.end())
        return;
    m_backgroundJobs.erase(found);
    setFinishingInBackground(int(m_backgroundJobs.size()));
    if (m_backgroundJobs.empty() && m_overlay->statusDetail() == previousDictationHint())
        m_overlay->setStatusDetail({});
}

void DictationController::noteOutcome(int sequence, std::optional<QString> text)
{
    if (m_newestOutcome && m_newestOutcome->sequence > sequence)
        return;
    m_newestOutcome = NewestOutcome{sequence, std::move(text)};
}

void DictationController::noteError(std::optional<QString> message, DictationJob& job)
{
    job.errorMessage = message;
    if (&job == m_current.get())
        setLastError(std::move(message));
}
