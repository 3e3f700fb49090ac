#include "cleanup/early/EarlyCleanupCoordinator.h"

#include "cleanup/early/EarlyCleanupPlanner.h"
#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/prompts/CleanupContext.h"
#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/rules/AppCategory.h"
#include "core/async/Continuation.h"
#include "core/async/Race.h"
#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/text/TextUtils.h"
#include "core/time/LiveClock.h"
#include "layout/LayoutPreference.h"
#include "layout/ParagraphLayout.h"
#include "product/PipelineLog.h"
#include "product/Replacements.h"
#include "product/Settings.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/MixedLanguageGuard.h"

using namespace Qt::StringLiterals;
using CleanupPipeline::Outcome;
using CleanupPipeline::Request;

// Whether a run may still be used; whoever waits for a run learns through
// the observer that it was given up.
struct EarlyCleanupCoordinator::Validity {
    bool valid = true;
    std::function<void()> observer;

    void invalidate()
    {
        if (!valid)
            return;
        valid = false;
        auto taken = std::move(observer);
        observer = nullptr;
        if (taken)
            taken();
    }
};

namespace {
bool endsWithFullWidthTerminator(const QString& text)
{
    return text.endsWith(u'。') || text.endsWith(u'！') || text.endsWith(u'？');
}

bool hasLineBreak(const QString& text)
{
    for (const QChar c : text)
        if ((c.unicode() >= 0x0A && c.unicode() <= 0x0D) || c.unicode() == 0x85 || c.unicode() == 0x2028
            || c.unicode() == 0x2029)
            return true;
    return false;
}

QString trailingWhitespace(const QString& text)
{
    qsizetype start = text.size();
    while (start > 0 && text.at(start - 1).isSpace())
        --start;
    return text.mid(start);
}

qint64 millisecondsBetween(Clock::Duration from, Clock::Duration to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

bool isCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}
}

Clock::Duration EarlyCleanupCoordinator::releaseBlockWaitLimit()
{
    return std::chrono::duration_cast<Clock::Duration>(
        std::chrono::duration<double>(LongTextProcessing::interactiveVerifierDeadline));
}

EarlyCleanupCoordinator::EarlyCleanupCoordinator(Setup setup)
    : m_setup(std::move(setup))
    , m_clock(m_setup.clock ? *m_setup.clock : static_cast<Clock&>(LiveClock::shared()))
{
    Q_ASSERT(m_setup.settings && m_setup.context && m_setup.runner);
    if (m_setup.tentativeCleanupEnabled) {
        m_settingsObservation = QObject::connect(m_setup.settings, &Settings::settingWillChange,
                                                 [this, watcher = m_lifetime.watch()](const QString&) {
                                                     if (watcher.alive())
                                                         tentativeSettingsChanged();
                                                 });
    }
}

EarlyCleanupCoordinator::~EarlyCleanupCoordinator()
{
    QObject::disconnect(m_settingsObservation);
    // A run keeps only copies of what it needs; asking it to stop keeps a
    // dropped coordinator from paying for model calls nobody will read.
    for (auto& task : m_started)
        task.cancel();
    m_tail.cancel();
}

LongTextProcessing::Tuning EarlyCleanupCoordinator::tuning(Kind kind, LongTextProcessing::Tuning base)
{
    switch (kind) {
    case Kind::block:
        // A block is cleaned without the text after it: no repair round and
        // no layout work that only the whole text can judge.
        base.repair = false;
        base.layoutFixer = false;
        base.layoutHint = false;
        break;
    case Kind::remainder:
        base.layoutFixer = false;
        base.layoutHint = false;
        break;
    case Kind::speculative:
        break;
    }
    return base;
}

QString EarlyCleanupCoordinator::kindName(Kind kind)
{
    return ::rawValue(kind);
}

void EarlyCleanupCoordinator::write(const QString& line) const
{
    if (m_setup.log)
        m_setup.log(line);
    else
        PipelineLog::info(line);
}

void EarlyCleanupCoordinator::track(const Async::SharedTask<Outcome>& task)
{
    m_started.append(task);
}

Async::SharedTask<Outcome> EarlyCleanupCoordinator::start(Request request, Kind kind)
{
    Async::SharedTask<Outcome> task([runner = m_setup.runner, request = std::move(request),
                                     kind](CancellationToken token) { return runner(request, kind, token); });
    track(task);
    return task;
}

EarlyCleanupCoordinator::Work
EarlyCleanupCoordinator::makeWork(QString raw, const Context& context,
                                  const std::optional<CleanupPipeline::SnapshotIdentity>& identity, Request request,
                                  Kind kind, std::optional<QUuid> tentativeID)
{
    Work work{std::move(raw), context,  start(std::move(request), kind),
              tentativeID,    identity, std::make_shared<Validity>()};
    return work;
}

void EarlyCleanupCoordinator::invalidateAndCancel(Work& work)
{
    work.validity->invalidate();
    work.task.cancel();
}

void EarlyCleanupCoordinator::dropSpeculation()
{
    if (!m_speculation)
        return;
    // Taken out first: giving the run up may resume a waiter at once.
    Work run = std::move(*m_speculation);
    m_speculation.reset();
    invalidateAndCancel(run);
}

Request EarlyCleanupCoordinator::requestFor(const QString& raw, const Context& context) const
{
    Request request;
    request.raw = raw;
    request.mode = m_setup.mode;
    request.rewritePromptOverride = m_setup.rewritePromptOverride;
    request.precedingText = context.precedingText;
    request.bundleID = context.bundleID;
    return request;
}

bool EarlyCleanupCoordinator::needsNoModel(const QString& text, const Context& context) const
{
    return CleanupPipeline::fastPath(requestFor(text.trimmed(), context), *m_setup.settings).has_value();
}

QStringList EarlyCleanupCoordinator::dispatchedBlocks() const
{
    QStringList raws;
    for (const auto& block : m_blocks)
        raws.append(block.raw);
    return raws;
}

std::optional<QString> EarlyCleanupCoordinator::speculatedText() const
{
    if (!m_speculation)
        return std::nullopt;
    return m_speculation->raw;
}

void EarlyCleanupCoordinator::stableTextArrived(const QString& text)
{
    if (m_setup.mode != DictationMode::clean && m_setup.mode != DictationMode::rewrite)
        return;
    const Context context = m_setup.context();
    const auto identity = m_setup.identity ? m_setup.identity() : std::nullopt;
    if (!isOpen())
        return;
    const auto rest = EarlyCleanupPlanner::remainder(text, m_dispatchedPrefix);
    if (!rest) {
        diverge(u"stable text no longer starts with the dispatched blocks"_s);
        return;
    }
    if (!m_blocks.isEmpty()) {
        if (EarlyCleanupPlanner::mayCorrectEarlierText(*rest)) {
            diverge(u"a spoken correction follows the dispatched text"_s);
            return;
        }
        if (m_blocks.size() >= maximumBlocks)
            return;
    }
    const auto block = EarlyCleanupPlanner::nextBlock(*rest);
    // In rewrite mode a block goes to the model even when it is clean: the
    // rewrite of the whole text would.
    if (block && !(m_setup.mode == DictationMode::clean && needsNoModel(*block, context))) {
        dispatchBlock(*block, context, identity);
        return;
    }
    if (!m_blocks.isEmpty())
        return;
    speculate(text, context, identity);
}

void EarlyCleanupCoordinator::dispatchBlock(const QString& block, const Context& context,
                                            const std::optional<CleanupPipeline::SnapshotIdentity>& identity)
{
    if (m_speculation) {
        dropSpeculation();
        write(u"Speculative cleanup: cancelled (early blocks take over)"_s);
    }
    Request request = requestFor(block.trimmed(), context);
    if (!m_blocks.isEmpty())
        request.precedingText = m_blocks.back().raw;
    request.allowFastPath = false;
    const auto characters = TextUtils::graphemeCount(request.raw);
    m_blocks.append(makeWork(block, context, identity, std::move(request), Kind::block));
    m_dispatchedPrefix += block;
    write(u"Early cleanup: block %1 dispatched (%2 chars, %3 sentences)"_s.arg(m_blocks.size())
              .arg(characters)
              .arg(ParagraphLayout::split(block).size()));
}

void EarlyCleanupCoordinator::speculate(const QString& text, const Context& context,
                                        const std::optional<CleanupPipeline::SnapshotIdentity>& identity)
{
    const QString normalized = EarlyCleanupPlanner::normalized(text);
    if (m_speculation) {
        if (EarlyCleanupPlanner::normalized(m_speculation->raw) == normalized && m_speculation->context == context)
            return;
        dropSpeculation();
        write(u"Speculative cleanup: cancelled (stable text grew)"_s);
    }
    if (m_speculativeRuns >= maximumSpeculativeRuns || normalized.isEmpty()
        || TextUtils::graphemeCount(text) > speculationCharacterLimit)
        return;
    Request request = requestFor(text.trimmed(), context);
    // A text the fast path cleans without a model is not worth running ahead.
    if (CleanupPipeline::fastPath(request, *m_setup.settings))
        return;
    ++m_speculativeRuns;
    const auto characters = TextUtils::graphemeCount(request.raw);
    m_speculation = makeWork(text, context, identity, std::move(request), Kind::speculative);
    write(u"Speculative cleanup: run %1 started (%2 chars)"_s.arg(m_speculativeRuns).arg(characters));
}

void EarlyCleanupCoordinator::diverge(const QString& reason)
{
    m_diverged = true;
    write(u"Early cleanup: %1; discarding %2 blocks"_s.arg(reason).arg(m_blocks.size()));
    for (auto& block : m_blocks)
        invalidateAndCancel(block);
    dropSpeculation();
}

void EarlyCleanupCoordinator::cancel()
{
    m_cancelled = true;
    for (auto& block : m_blocks)
        invalidateAndCancel(block);
    if (m_speculation)
        invalidateAndCancel(*m_speculation);
    m_tail.cancel();
}

QCoro::Task<void> EarlyCleanupCoordinator::settle()
{
    QList<Async::SharedTask<Outcome>> tasks;
    for (const auto& block : m_blocks)
        tasks.append(block.task);
    for (const auto& task : tasks) {
        try {
            co_await task.wait();
        } catch (...) {
            // Settling only waits; what a block produced is judged at release.
        }
    }
}

QCoro::Task<void> EarlyCleanupCoordinator::awaitStarted()
{
    const auto started = m_started;
    for (const auto& task : started) {
        try {
            co_await task.wait();
        } catch (...) {
        }
    }
    if (m_tail.isValid()) {
        const auto tail = m_tail;
        co_await tail.wait();
    }
}

QCoro::Task<void> EarlyCleanupCoordinator::shutdown()
{
    cancel();
    for (auto& task : m_started)
        task.cancel();
    co_await awaitStarted();
}

void EarlyCleanupCoordinator::tentativeTranscriptArrived(const TentativeTranscriptEvent& event)
{
    if (!m_setup.tentativeCleanupEnabled || m_setup.mode != DictationMode::rewrite)
        return;
    if (event.kind == TentativeTranscriptEvent::Kind::invalidated)
        tentativeInvalidated(event.id);
    else
        tentativeCandidate(event.id, event.text);
}

void EarlyCleanupCoordinator::tentativeInvalidated(const QUuid& id)
{
    // Honoured in every state: finalizing may be waiting for this very run.
    m_seenTentativeIDs.insert(id);
    if (!m_speculation || m_speculation->tentativeID != id)
        return;
    // Recorded before the run is given up: a release waiting for it resumes
    // inside dropSpeculation and records its own verdict after this one.
    m_decision = {PhaseOverlapKind::tentative, PhaseOverlapResult::miss(PhaseOverlapReason::invalidated)};
    ++m_tentativeStats.invalidated;
    write(u"Tentative cleanup: invalidated count=%1 started=%2"_s.arg(m_tentativeStats.invalidated)
              .arg(m_tentativeStats.started));
    dropSpeculation();
}

void EarlyCleanupCoordinator::tentativeCandidate(const QUuid& id, const QString& text)
{
    const Context context = m_setup.context();
    const auto identity = m_setup.identity ? m_setup.identity() : std::nullopt;
    if (!isOpen() || !m_blocks.isEmpty())
        return;
    if (m_seenTentativeIDs.contains(id))
        return;
    m_seenTentativeIDs.insert(id);
    ++m_tentativeStats.candidates;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || TextUtils::graphemeCount(text) > speculationCharacterLimit)
        return;
    if (m_speculation) {
        if (m_speculation->raw.trimmed() == trimmed && m_speculation->context == context)
            return;
        dropSpeculation();
    }
    if (m_speculativeRuns >= maximumSpeculativeRunsWithTentative) {
        ++m_tentativeStats.budgetSkipped;
        write(u"Tentative cleanup: budget skipped count=%1 totalRuns=%2"_s.arg(m_tentativeStats.budgetSkipped)
                  .arg(m_speculativeRuns));
        return;
    }
    Request request = requestFor(trimmed, context);
    if (CleanupPipeline::fastPath(request, *m_setup.settings))
        return;
    ++m_speculativeRuns;
    ++m_tentativeStats.started;
    m_speculation = makeWork(text, context, identity, std::move(request), Kind::speculative, id);
    write(u"Tentative cleanup: started count=%1 totalRuns=%2 chars=%3"_s.arg(m_tentativeStats.started)
              .arg(m_speculativeRuns)
              .arg(TextUtils::graphemeCount(trimmed)));
}

void EarlyCleanupCoordinator::tentativeSettingsChanged()
{
    // A run from the stable text is compared with the settings at release.
    if (!m_speculation || !m_speculation->tentativeID)
        return;
    m_decision = {PhaseOverlapKind::tentative, PhaseOverlapResult::miss(PhaseOverlapReason::settings)};
    ++m_tentativeStats.invalidated;
    write(u"Tentative cleanup: invalidated reason=settings count=%1 started=%2"_s.arg(m_tentativeStats.invalidated)
              .arg(m_tentativeStats.started));
    dropSpeculation();
}

void EarlyCleanupCoordinator::tentativeFinished(const Work& run, bool hit, const QString& reason)
{
    if (!run.tentativeID)
        return;
    if (hit)
        ++m_tentativeStats.hits;
    else
        ++m_tentativeStats.misses;
    write(u"Tentative cleanup: %1 reason=%2 hits=%3 misses=%4 started=%5"_s.arg(hit ? u"hit"_s : u"miss"_s, reason)
              .arg(m_tentativeStats.hits)
              .arg(m_tentativeStats.misses)
              .arg(m_tentativeStats.started));
}

QCoro::Task<EarlyCleanupCoordinator::RunResult> EarlyCleanupCoordinator::tentativeResult(const Work& run)
{
    Continuation<RunResult> first;
    const auto resumer = first.resumer();
    if (run.validity->valid)
        run.validity->observer = [resumer] { resumer.resume(RunResult{}); };
    else
        resumer.resume(RunResult{});
    auto waiter = [](Work watched, Continuation<RunResult>::Resumer resumer) -> QCoro::Task<void> {
        RunResult got;
        try {
            got.outcome = co_await watched.task.wait();
        } catch (...) {
            got.error = std::current_exception();
        }
        resumer.resume(std::move(got));
        watched.validity->observer = nullptr;
    }(run, resumer);
    RunResult got = co_await first;
    // An invalidated run was cancelled with it, so this ends soon.
    co_await waiter;
    co_return got;
}

QCoro::Task<EarlyCleanupCoordinator::RunResult> EarlyCleanupCoordinator::result(const Work& run,
                                                                                Clock::Duration deadline)
{
    const auto task = run.task;
    auto awaitRun = [task](CancellationToken token) -> QCoro::Task<RunResult> {
        RunResult got;
        try {
            got.outcome = co_await task.wait(token);
        } catch (...) {
            got.error = std::current_exception();
        }
        co_return got;
    };
    // A finished block costs no wait, whatever the time.
    if (task.isFinished())
        co_return co_await awaitRun({});
    const auto remaining = deadline - m_clock.uptime();
    if (remaining <= Clock::Duration::zero())
        co_return RunResult{};
    auto timer = [this, remaining](CancellationToken token) -> QCoro::Task<RunResult> {
        co_await Async::sleep(m_clock, remaining, token);
        co_return RunResult{};
    };
    co_return co_await Async::race(std::move(awaitRun), std::move(timer));
}

QCoro::Task<std::optional<Outcome>> EarlyCleanupCoordinator::finalize(Request request, CancellationToken token)
{
    auto registration = token.onCancel([this, watcher = m_lifetime.watch()] {
        if (watcher.alive())
            cancel();
    });
    auto outcome = co_await finalizeWork(std::move(request), token);
    // Nothing started for this dictation outlives its release.
    for (auto& task : m_started)
        if (!task.isFinished())
            task.cancel();
    co_await awaitStarted();
    co_return outcome;
}

QCoro::Task<std::optional<Outcome>> EarlyCleanupCoordinator::finalizeWork(Request request, CancellationToken token)
{
    m_finalized = true;
    if (m_cancelled || m_diverged)
        co_return std::nullopt;
    const QList<Work> blocks = m_blocks;
    const auto speculation = m_speculation;
    const QString prefix = m_dispatchedPrefix;
    if (token.isCancelled())
        co_return std::nullopt;
    const Context context{request.precedingText, request.bundleID};
    const bool sameRequest = request.mode == m_setup.mode
        && request.rewritePromptOverride == m_setup.rewritePromptOverride && !request.continuesSentence;
    if (!blocks.isEmpty())
        co_return co_await combine(blocks, prefix, std::move(request), context, sameRequest, token);
    if (!speculation)
        co_return std::nullopt;
    co_return co_await judgeSpeculation(*speculation, std::move(request), sameRequest, context, token);
}

QCoro::Task<std::optional<Outcome>> EarlyCleanupCoordinator::judgeSpeculation(Work run, Request request,
                                                                              bool sameRequest, const Context& context,
                                                                              CancellationToken token)
{
    const bool tentative = run.tentativeID.has_value();
    const auto kind = tentative ? PhaseOverlapKind::tentative : PhaseOverlapKind::speculative;
    auto miss = [&](PhaseOverlapReason reason, const QString& tentativeReason) {
        m_decision = {kind, PhaseOverlapResult::miss(reason)};
        tentativeFinished(run, false, tentativeReason);
        return std::optional<Outcome>();
    };
    if (!sameRequest || run.context != context) {
        invalidateAndCancel(run);
        write(u"Speculative cleanup: miss (field or mode changed)"_s);
        co_return miss(PhaseOverlapReason::context, u"context"_s);
    }
    if (run.identity != request.snapshotIdentity) {
        invalidateAndCancel(run);
        co_return miss(PhaseOverlapReason::settings, u"settings"_s);
    }
    // A guess of the whole transcript must match it as written; stable text
    // may only have been re-spaced.
    const bool sameText = tentative
        ? run.raw.trimmed() == request.raw.trimmed()
        : EarlyCleanupPlanner::normalized(run.raw) == EarlyCleanupPlanner::normalized(request.raw);
    if (!sameText) {
        invalidateAndCancel(run);
        write(u"Speculative cleanup: miss (final transcript differs)"_s);
        co_return miss(PhaseOverlapReason::text, u"text"_s);
    }
    const bool wasReady = run.task.isFinished();
    const auto waitStart = m_clock.uptime();
    RunResult got;
    if (tentative) {
        got = co_await tentativeResult(run);
    } else {
        try {
            got.outcome = co_await run.task.wait();
        } catch (...) {
            got.error = std::current_exception();
        }
    }
    if (!got.outcome && !got.error)
        co_return miss(PhaseOverlapReason::invalidated, u"invalidated"_s);
    if (got.error) {
        write(u"Speculative cleanup: did not finish (%1); processing as usual"_s.arg(
            isCancellation(got.error) ? u"cancelled"_s : u"error"_s));
        co_return miss(PhaseOverlapReason::error, u"error"_s);
    }
    if (token.isCancelled() || !run.validity->valid || m_cancelled)
        co_return miss(PhaseOverlapReason::cancelled, u"cancelled"_s);
    Outcome outcome = std::move(*got.outcome);
    if (outcome.requiresRecovery()) {
        write(u"Speculative cleanup: miss (provider failure while recording); processing as usual"_s);
        co_return miss(PhaseOverlapReason::provider, u"provider-failure"_s);
    }
    if (tentative && outcome.text.trimmed().isEmpty())
        co_return miss(PhaseOverlapReason::empty, u"empty"_s);
    if (wasReady)
        write(u"Speculative cleanup: hit (ready at release)"_s);
    else
        write(u"Speculative cleanup: hit (waited %1 ms)"_s.arg(millisecondsBetween(waitStart, m_clock.uptime())));
    m_decision = {kind, wasReady ? PhaseOverlapResult::hitReady() : PhaseOverlapResult::hitInflight()};
    tentativeFinished(run, true, wasReady ? u"ready"_s : u"in-flight"_s);
    outcome.note = (tentative ? u"tentative "_s : u"speculative "_s) + (wasReady ? u"ready"_s : u"in flight"_s)
        + u"; "_s + outcome.note;
    co_return outcome;
}

std::optional<Outcome> EarlyCleanupCoordinator::discard(const QList<Work>& blocks, const QString& reason)
{
    for (auto work : blocks)
        invalidateAndCancel(work);
    write(u"Early cleanup: discarding %1 blocks (%2)"_s.arg(blocks.size()).arg(reason));
    return std::nullopt;
}

QCoro::Task<std::optional<Outcome>> EarlyCleanupCoordinator::combine(QList<Work> blocks, QString prefix, Request final,
                                                                     Context context, bool sameRequest,
                                                                     CancellationToken token)
{
    Q_ASSERT(!blocks.isEmpty());
    auto giveUp = [&](PhaseOverlapReason reason, const QString& text) {
        m_decision = {PhaseOverlapKind::blocks, PhaseOverlapResult::discard(reason)};
        return discard(blocks, text);
    };
    const QString fieldChanged = u"field or mode changed"_s;
    bool sameField = sameRequest && blocks.front().context == context;
    for (const auto& block : blocks)
        sameField = sameField && block.context.bundleID == context.bundleID;
    if (!sameField)
        co_return giveUp(PhaseOverlapReason::context, fieldChanged);
    for (const auto& block : blocks)
        if (block.identity != final.snapshotIdentity)
            co_return giveUp(PhaseOverlapReason::settings, fieldChanged);
    if (CleanupPipeline::fastPath(final, *m_setup.settings))
        co_return giveUp(PhaseOverlapReason::fastpath, u"fast path"_s);
    const QString notStarting = u"final transcript does not start with the dispatched text"_s;
    auto rest = EarlyCleanupPlanner::remainder(final.raw, prefix);
    if (!rest)
        co_return giveUp(PhaseOverlapReason::text, notStarting);

    // A block whose following text leans on it is cleaned again with that text.
    QList<Work> kept = blocks;
    int withdrawn = 0;
    while (!kept.isEmpty()) {
        if (rest->trimmed().isEmpty() || EarlyCleanupPlanner::isSafeBoundaryAfterBlock(kept.back().raw, *rest))
            break;
        invalidateAndCancel(kept.back());
        write(u"Early cleanup: block %1 withdrawn at release (the text after it does not stand on its own)"_s.arg(
            kept.size()));
        kept.removeLast();
        ++withdrawn;
        QString keptPrefix;
        for (const auto& block : kept)
            keptPrefix += block.raw;
        rest = EarlyCleanupPlanner::remainder(final.raw, keptPrefix);
        if (!rest)
            co_return giveUp(PhaseOverlapReason::text, notStarting);
    }
    if (kept.isEmpty())
        co_return giveUp(PhaseOverlapReason::boundary, u"no block boundary holds"_s);
    if (EarlyCleanupPlanner::mayCorrectEarlierText(*rest))
        co_return giveUp(PhaseOverlapReason::correction, u"a spoken correction follows the dispatched text"_s);

    int ready = 0;
    for (const auto& block : kept)
        ready += block.task.isFinished() ? 1 : 0;
    const auto releaseMoment = m_clock.uptime();
    const auto deadline = releaseMoment + m_setup.blockWaitLimit;

    const QString trimmedRest = rest->trimmed();
    Request tailRequest = requestFor(trimmedRest, Context{kept.back().raw, final.bundleID});
    const auto tailSentences = ParagraphLayout::split(trimmedRest);
    // An unfinished last sentence always goes to the model.
    tailRequest.allowFastPath
        = EarlyCleanupPlanner::isCompleteSentence(tailSentences.isEmpty() ? trimmedRest : tailSentences.back());
    const bool hasTail = !trimmedRest.isEmpty();
    if (hasTail) {
        m_tail = Async::SharedTask<std::optional<Outcome>>(
            [runner = m_setup.runner, tailRequest](CancellationToken tailToken) -> QCoro::Task<std::optional<Outcome>> {
                try {
                    co_return co_await runner(tailRequest, Kind::remainder, tailToken);
                } catch (...) {
                    co_return std::nullopt;
                }
            });
        if (m_cancelled)
            m_tail.cancel();
    }

    QList<Outcome> blockOutcomes;
    for (const auto& block : kept) {
        const RunResult got = co_await result(block, deadline);
        std::optional<PhaseOverlapReason> failure;
        QString reason;
        if (!got.outcome && !got.error) {
            failure = PhaseOverlapReason::timeout;
            const double limit = std::chrono::duration<double>(m_setup.blockWaitLimit).count();
            reason = u"a block did not finish within %1 s of release"_s.arg(QString::number(limit, 'f', 1));
        } else if (got.error) {
            failure = PhaseOverlapReason::block;
            reason = u"a block did not finish"_s;
        } else if (got.outcome->requiresRecovery()) {
            failure = PhaseOverlapReason::provider;
            reason = u"a block ended with a provider failure"_s;
        }
        if (failure) {
            m_tail.cancel();
            co_return giveUp(*failure, reason);
        }
        blockOutcomes.append(*got.outcome);
    }

    std::optional<Outcome> tailOutcome;
    if (hasTail) {
        const auto tail = m_tail;
        tailOutcome = co_await tail.wait();
        if (!tailOutcome)
            co_return giveUp(PhaseOverlapReason::remainder, u"the remainder did not finish"_s);
    }
    if (token.isCancelled())
        co_return std::nullopt;

    QList<Outcome> pieces = blockOutcomes;
    if (tailOutcome)
        pieces.append(*tailOutcome);
    const QString text = joined(pieces, kept, final);
    bool usedLLM = false;
    for (const auto& piece : pieces)
        usedLLM = usedLLM || piece.usedLLM;
    if (usedLLM && !passesIntegrity(text, final))
        co_return giveUp(PhaseOverlapReason::integrity, u"joined integrity check"_s);

    const qint64 waited = millisecondsBetween(releaseMoment, m_clock.uptime());
    write(u"Early cleanup: used %1 blocks (%2 ready at release%3), remainder %4 chars, waited %5 ms"_s.arg(kept.size())
              .arg(ready)
              .arg(withdrawn > 0 ? u", %1 withdrawn"_s.arg(withdrawn) : QString())
              .arg(TextUtils::graphemeCount(trimmedRest))
              .arg(waited));

    LongTextProcessing::CleanupResult combined;
    combined.text = text;
    combined.usedLLM = usedLLM;
    combined.lastError = tailOutcome ? tailOutcome->lastError : std::nullopt;
    for (const auto& piece : pieces) {
        if (!piece.result) {
            LongTextProcessing::SectionReport report;
            report.index = int(combined.sections.size()) + 1;
            report.tier = piece.fastPath ? u"fast-path"_s : u"unreported"_s;
            report.reason = piece.note;
            combined.sections.append(report);
            continue;
        }
        for (auto report : piece.result->sections) {
            report.index = int(combined.sections.size()) + 1;
            combined.sections.append(report);
        }
        combined.fallbackCount += piece.result->fallbackCount;
        combined.guardFallbackCount += piece.result->guardFallbackCount;
    }
    m_decision = {PhaseOverlapKind::blocks, PhaseOverlapResult::used()};

    const QString label = !tailOutcome ? u"none"_s : tailOutcome->fastPath ? u"fast path"_s : tailOutcome->note;
    Outcome outcome;
    outcome.text = text;
    outcome.usedLLM = usedLLM;
    outcome.note = u"early blocks=%1 ready=%2 waited=%3ms; cleanup tiers %4; remainder: %5"_s.arg(kept.size())
                       .arg(ready)
                       .arg(waited)
                       .arg(combined.tierSummary(), label);
    outcome.fastPath = false;
    outcome.lastError = combined.lastError;
    outcome.route = tailOutcome ? tailOutcome->route : std::nullopt;
    outcome.result = std::move(combined);
    co_return outcome;
}

QString EarlyCleanupCoordinator::joined(const QList<Outcome>& pieces, const QList<Work>& kept,
                                        const Request& final) const
{
    const CleanupContext ctx = CleanupPipeline::context(final, *m_setup.settings);
    const bool paragraphJoin = m_setup.mode == DictationMode::rewrite
        && !AppCategories::isLiteral(AppCategories::fromBundleID(final.bundleID))
        && !LayoutPreference::userControlsLayout(
                                   {ctx.rewritePromptOverride, ctx.customInstructions, PromptOverrides::fullRewrite()});
    if (paragraphJoin) {
        QStringList laid;
        for (const auto& piece : pieces) {
            const QString text = ParagraphLayout::apply(piece.text.trimmed(), false, std::nullopt, true);
            if (!text.isEmpty())
                laid.append(text);
        }
        QString spaced;
        bool broken = false;
        for (const auto& text : laid) {
            if (!spaced.isEmpty() && !endsWithFullWidthTerminator(spaced))
                spaced += u' ';
            spaced += text;
            broken = broken || hasLineBreak(text);
        }
        return broken || ParagraphLayout::isLong(spaced) ? laid.join(u"\n\n"_s) : spaced;
    }
    // Clean mode, literal fields and the user's own layout keep the
    // separators as dictated.
    QString text;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString piece = pieces.at(i).text.trimmed();
        if (piece.isEmpty())
            continue;
        if (!text.isEmpty()) {
            QString separator = trailingWhitespace(kept.at(i - 1).raw);
            if (separator.isEmpty())
                separator = endsWithFullWidthTerminator(text) ? QString() : u" "_s;
            text += separator;
        }
        text += piece;
    }
    return text;
}

bool EarlyCleanupCoordinator::passesIntegrity(const QString& joinedText, const Request& final) const
{
    const auto rules = m_setup.settings->replacements();
    const QString source = Replacements::apply(rules, DictationPunctuation::formatSpokenAddresses(final.raw));
    const QString candidate = Replacements::apply(rules, joinedText);
    return DictationPunctuation::preservesLiterals(source, candidate)
        && MixedLanguageGuard::preservesEnglishWords(source, candidate);
}
