// Where a dictation's text goes: the key-down read of the focused field (off
// the main thread, in stages), the re-read of a placeholder at release, the
// bounded wait for the read before delivery, and the watches that notice the
// user clicking or switching applications after the press.
#include "controller/DictationController.h"

#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "insertion/AccessibilityInsertion.h"
#include "insertion/AccessibilityWarmup.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/TargetCapture.h"
#include "insertion/TargetDecision.h"
#include "platform/InputActivity.h"
#include "platform/InputEvent.h"
#include "platform/Workspace.h"

#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

// Reads of another application's field may block: they run on the pool.
void offMainThread(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

bool sameField(const InsertionTarget& a, const InsertionTarget& b)
{
    return a.processIdentifier && a.processIdentifier == b.processIdentifier && a.element && b.element
        && *a.element == *b.element;
}

}

void DictationController::beginTargetCapture(const std::shared_ptr<DictationJob>& job)
{
    job->targetCapturePending = true;
    const JobGuard guard = guardJob(job);
    const std::optional<qint32> keyDownPID = job->target.processIdentifier;
    offMainThread([this, guard, job, keyDownPID, read = m_seams.targetReader, enrich = m_seams.targetEnricher,
                   context = m_seams.targetWindowContextReader] {
        const InsertionTarget captured = read();
        MainQueue::async([this, guard, keyDownPID, captured] {
            if (const auto live = guard.job())
                applyKeyDownTarget(*live, captured, keyDownPID);
        });
        if (!captured.element)
            return;
        InsertionTarget fuller = captured;
        if (enrich) {
            fuller = enrich(captured);
            MainQueue::async([this, guard, keyDownPID, fuller] {
                if (const auto live = guard.job())
                    applyEnrichedTarget(*live, fuller, keyDownPID);
            });
        }
        if (context) {
            const InsertionTarget window = context(fuller);
            MainQueue::async([this, guard, window] {
                if (const auto live = guard.job())
                    mergeWindowContext(window, *live, guard.generation());
            });
        }
    });
}

void DictationController::applyKeyDownTarget(DictationJob& job, const InsertionTarget& captured,
                                             const std::optional<qint32>& keyDownPID)
{
    if (!job.targetCapturePending || !job.acceptsTargetCapture())
        return;
    job.targetCapturePending = false;
    if (!keyDownPID || !captured.processIdentifier || keyDownPID != captured.processIdentifier) {
        Log::info(u"Original insertion target unavailable: application changed during capture"_s);
        return;
    }
    if (job.userActedSinceCapture) {
        Log::info(u"Original insertion target unavailable: user input during capture"_s);
        return;
    }
    job.target = captured;
    if (job.stage != DictationJob::Stage::recording)
        refreshLateCapture(job);
}

void DictationController::applyEnrichedTarget(DictationJob& job, const InsertionTarget& enriched,
                                              const std::optional<qint32>& keyDownPID)
{
    if (!keyDownPID || !job.acceptsTargetCapture() || job.target.processIdentifier != keyDownPID
        || !sameField(job.target, enriched))
        return;
    const bool acted = job.userActedSinceCapture || job.target.userActedSinceCapture || enriched.userActedSinceCapture;
    job.target = enriched;
    job.target.userActedSinceCapture = acted;
}

void DictationController::mergeWindowContext(const InsertionTarget& context, DictationJob& job, const QUuid& generation)
{
    if (job.generation != generation || !job.acceptsTargetCapture() || !sameField(job.target, context))
        return;
    job.target.window = context.window;
    job.target.windowTitle = context.windowTitle;
    job.target.pageURL = context.pageURL;
    job.target.windowContextComplete = context.windowContextComplete;
}

bool DictationController::refreshesLateCapture(std::optional<Clock::Duration> sinceRelease)
{
    return sinceRelease && *sinceRelease <= lateCaptureRefreshGrace;
}

// A key-down read that lands after the release: re-read a placeholder only
// when the release was a moment ago, else keep what was read.
void DictationController::refreshLateCapture(DictationJob& job)
{
    const std::optional<Clock::Duration> elapsed
        = job.keyUpAt ? std::optional(m_clock.uptime() - *job.keyUpAt) : std::nullopt;
    if (refreshesLateCapture(elapsed)) {
        refreshPlaceholderTargetAtRelease(job);
        return;
    }
    if (TextInserter::isPlaceholder(job.target)) {
        const qint64 ms
            = elapsed ? qint64(std::chrono::duration_cast<std::chrono::milliseconds>(*elapsed).count()) : -1;
        Log::info(u"key-down capture landed +"_s + QString::number(ms) + u" ms after release; keeping "_s
                  + job.target.diagnostic() + u" without a re-read"_s);
    }
}

// One re-read of a placeholder target of the still frontmost application.
void DictationController::refreshPlaceholderTargetAtRelease(DictationJob& job)
{
    const std::optional<qint32> pid = job.target.processIdentifier;
    if (job.targetCapturePending || job.targetRefreshPending || job.userActedSinceCapture
        || job.target.userActedSinceCapture || !pid || !TextInserter::isPlaceholder(job.target)
        || m_seams.frontmostPIDReader() != pid)
        return;
    job.targetRefreshPending = true;
    const std::shared_ptr<DictationJob> held = job.shared_from_this();
    const JobGuard guard = guardJob(held);
    const QString before = job.target.diagnostic();
    // The application is looked up here: the workspace lives on the main thread.
    std::optional<RunningApplication> application;
    if (!m_seams.insertionTargetReader) {
        if (const auto front = m_workspace.frontmostApplication(); front && front->processIdentifier == *pid)
            application = front;
    }
    offMainThread([this, guard, held, pid, before, application, read = m_seams.targetReader,
                   enrich = m_seams.targetEnricher, context = m_seams.targetWindowContextReader] {
        const InsertionPlatform platform = InsertionPlatform::live();
        if (application)
            TextInserter::warmUpAccessibility(platform, *application, true);
        InsertionTarget reread = read();
        if (reread.processIdentifier == pid && reread.element && enrich)
            reread = enrich(reread);
        const bool usable = reread.processIdentifier == pid && reread.element && !TextInserter::isPlaceholder(reread)
            && !reread.isSecure() && TextInserter::isEditableTarget(*platform.accessibility, reread);
        MainQueue::async([this, guard, pid, before, reread, usable] {
            if (const auto live = guard.job())
                applyReleaseRead(*live, reread, usable, *pid, before);
        });
        if (usable && context) {
            const InsertionTarget window = context(reread);
            MainQueue::async([this, guard, window] {
                if (const auto live = guard.job())
                    mergeWindowContext(window, *live, guard.generation());
            });
        }
    });
}

void DictationController::applyReleaseRead(DictationJob& job, const InsertionTarget& reread, bool usable, qint32 pid,
                                           const QString& before)
{
    if (!job.targetRefreshPending)
        return;
    job.targetRefreshPending = false;
    if (job.acceptsTargetCapture() && !job.userActedSinceCapture && !job.target.userActedSinceCapture && usable
        && job.target.processIdentifier == pid && m_seams.frontmostPIDReader() == pid
        && TextInserter::isPlaceholder(job.target)) {
        Log::info(u"insertion target refreshed at release: "_s + before + u" -> "_s + reread.diagnostic());
        job.target = reread;
        return;
    }
    Log::info(u"insertion target at release unchanged: "_s + before);
}

// Polls while a read is pending, within the bound; results applied
// meanwhile end the wait early.
QCoro::Task<void> DictationController::waitForInitialTarget(std::shared_ptr<DictationJob> job, CancellationToken token)
{
    const JobGuard guard = guardJob(job, token);
    const Clock::Duration deadline = m_clock.uptime() + m_targetCaptureWaitTimeout;
    job.reset();
    for (;;) {
        const auto live = guard.job(DictationJob::Stage::processing);
        if (!live || !(live->targetCapturePending || live->targetRefreshPending) || m_clock.uptime() >= deadline)
            break;
        try {
            auto pause = Async::sleep(m_clock, std::chrono::milliseconds(10), token);
            co_await pause;
        } catch (const CancellationError&) {
        }
    }
    const auto live = guard.job();
    if (!live)
        co_return;
    if (live->targetRefreshPending) {
        live->targetRefreshPending = false;
        Log::info(u"insertion target refresh at release timed out; keeping the key-down target"_s);
    }
    if (live->stage == DictationJob::Stage::processing && live->targetCapturePending) {
        live->targetCapturePending = false;
        Log::info(u"Original insertion target unavailable: initial capture timed out; retaining text for Copy"_s);
    }
}

void DictationController::beginReleaseWatch(const std::shared_ptr<DictationJob>& job)
{
    endReleaseWatch(*job);
    if (m_headlessFixture)
        return;
    if (!isolatesExternalTargetObservers()) {
        const JobGuard guard = guardJob(job);
        job->releaseObservers.push_back(
            QObject::connect(&m_workspace, &Workspace::applicationActivated, this, [this, guard](qint32 pid) {
                const auto live = guard.job();
                if (!live)
                    return;
                std::optional<QString> bundleID;
                if (const auto front = m_workspace.frontmostApplication(); front && front->processIdentifier == pid)
                    bundleID = front->bundleIdentifier;
                frontmostChanged(*live, pid, bundleID, false, guard.generation());
            }));
    }
    updatePendingDeliveryHint(*job, m_seams.frontmostPIDReader());
}

void DictationController::endReleaseWatch(DictationJob& job)
{
    for (const QMetaObject::Connection& observer : job.releaseObservers)
        QObject::disconnect(observer);
    job.releaseObservers.clear();
}

void DictationController::beginInputWatch(const std::shared_ptr<DictationJob>& job)
{
    endInputWatch(*job);
    if (m_headlessFixture || isolatesExternalTargetObservers())
        return;
    const JobGuard guard = guardJob(job);
    const auto stop = m_input.watch(guard.guarded([](DictationJob& live, const InputEvent& event) {
        if (event.marker)
            return;
        if (event.type == InputEvent::leftMouseDown || event.type == InputEvent::rightMouseDown
            || event.type == InputEvent::otherMouseDown) {
            live.userActedSinceCapture = true;
            live.target.userActedSinceCapture = true;
        }
    }));
    if (stop)
        job->inputMonitor = *stop;
}

void DictationController::endInputWatch(DictationJob& job)
{
    if (!job.inputMonitor)
        return;
    const auto stop = std::move(job.inputMonitor);
    job.inputMonitor = nullptr;
    stop();
}
