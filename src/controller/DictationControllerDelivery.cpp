// From a final text to the typed text or its card: the waits that keep
// dictations in spoken order, the insertion, the failure cards, and what is
// recorded after it (history, usage, learning, the closing "Done: " line).
#include "controller/DictationController.h"

#include "controller/delivery/DeliveryWaits.h"
#include "controller/delivery/InsertionFailure.h"
#include "controller/processing/TranscriptRoute.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "controller/timing/SessionTimings.h"
#include "core/log/Log.h"
#include "core/text/TextUtils.h"
#include "history/History.h"
#include "insertion/InsertionError.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/TargetDecision.h"
#include "insertion/TextInserter.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "overlay/model/OverlayModel.h"
#include "product/Settings.h"
#include "product/TriggerKey.h"
#include "stt/DurableSTTSession.h"
#include "usage/UsageTally.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {
constexpr quint64 heldModifiers = TriggerKey::shiftFlag | TriggerKey::controlFlag | TriggerKey::optionFlag;
}

bool DictationController::isOvertaken(const DictationJob& job) const
{
    return m_insertionOrder.isOvertaken(job.sequence, job.target.processIdentifier);
}

std::vector<InsertionOrder::Earlier> DictationController::earlierJobsToWaitFor(const DictationJob& job) const
{
    std::vector<InsertionOrder::Earlier> unsettled;
    for (const auto& other : m_backgroundJobs) {
        if (other.get() == &job || other->sequence >= job.sequence || other->stage == DictationJob::Stage::settled)
            continue;
        unsettled.push_back(
            {other->sequence, other->target.processIdentifier, other->overtaken, other->isRecoveringTranscript()});
    }
    return m_insertionOrder.toWaitFor(unsettled, job.target.processIdentifier);
}

void DictationController::noteOvertaken(int before)
{
    for (const auto& job : m_backgroundJobs) {
        if (job->sequence >= before || job->stage == DictationJob::Stage::settled || job->overtaken)
            continue;
        job->overtaken = true;
        Log::info(u"insertion order: a later dictation was typed while an earlier one (stage="_s
                  + DictationJob::rawValue(job->stage)
                  + u") was still finishing; later dictations no longer wait for it"_s);
    }
}

// The four waits before typing, each followed by its trace mark and the
// ownership check. False when the run lost its job on the way.
QCoro::Task<bool> DictationController::waitBeforeTyping(std::shared_ptr<DictationJob> job, JobGuard guard)
{
    const auto trace = job->trace;
    const auto markAndCheck = [&](DictationPhase phase) {
        if (trace)
            trace->mark(phase);
        return guard.job(DictationJob::Stage::processing) != nullptr;
    };
    const DeliveryWaits::Owner owner{[guard] { return guard.job(DictationJob::Stage::processing) != nullptr; },
                                     guard.token()};
    const bool skipsPlatformWaits = job->dryRun && !m_seams.insertionHandler;
    const std::weak_ptr<DictationJob> weak = job;
    job.reset();

    auto target = waitForInitialTarget(guard.job(), guard.token());
    co_await target;
    if (!markAndCheck(DictationPhase::targetWaitEnd))
        co_return false;

    DeliveryWaits::Turn turn;
    turn.earlier = [this, weak] {
        const auto live = weak.lock();
        return live ? earlierJobsToWaitFor(*live) : std::vector<InsertionOrder::Earlier>();
    };
    turn.queueLength = [this] { return int(m_backgroundJobs.size()) + 1; };
    turn.showWaiting = [this, weak](bool on) {
        if (weak.lock() != m_current)
            return;
        if (on)
            m_overlay->setStatusDetail(previousDictationHint());
        else if (m_overlay->statusDetail() == previousDictationHint())
            m_overlay->setStatusDetail({});
    };
    turn.recoveringLimit = recoveringWaitLimit;
    auto turnWait = DeliveryWaits::waitForTurn(m_clock, owner, std::move(turn));
    co_await turnWait;
    if (!markAndCheck(DictationPhase::orderWaitEnd))
        co_return false;

    const auto live = guard.job(DictationJob::Stage::processing);
    if (!isOvertaken(*live) && !skipsPlatformWaits) {
        auto paste = DeliveryWaits::waitForPasteToSettle(m_clock, owner, m_seams.pasteSettleRemaining);
        co_await paste;
    }
    if (!markAndCheck(DictationPhase::settleWaitEnd))
        co_return false;

    const auto again = guard.job(DictationJob::Stage::processing);
    if (!isOvertaken(*again) && !skipsPlatformWaits) {
        auto modifiers = DeliveryWaits::waitForModifierRelease(
            m_clock, owner, [this] { return (m_seams.modifierFlagsReader() & heldModifiers) != 0; },
            [this, weak] { return m_phase == Phase::recording && m_current != weak.lock(); });
        co_await modifiers;
    }
    co_return markAndCheck(DictationPhase::modifierWaitEnd);
}

void DictationController::deliver(const std::shared_ptr<DictationJob>& job, const TranscriptRoutes::Text& routed,
                                  const QString& raw, bool cjkSpacing)
{
    const bool overtaken = isOvertaken(*job);
    InsertionTarget target = job->target;
    target.userActedSinceCapture = job->userActedSinceCapture;
    const bool smartSpacing = m_settings->smartSpacing() && (job->translating || job->mode != DictationMode::verbatim);
    std::optional<InsertionReceipt> receipt;
    std::optional<WatchDelivery> watch;
    QString delivered = routed.text;
    std::optional<QString> cardMessage;
    std::optional<QString> copyOnlyReason;
    bool deliverLater = false;
    bool noTarget = false;
    std::optional<PhaseOutcome> outcome;

    const auto earlierCardToType = [&] {
        if (!target.processIdentifier || !TextInserter::canDeliverLater(target))
            return false;
        return std::any_of(m_queuedCards.begin(), m_queuedCards.end(), [&](const QueuedDictationCard& card) {
            return card.sequence < job->sequence && card.delivery
                && card.delivery->target.processIdentifier == target.processIdentifier;
        });
    };

    if (job->meetingTranscript) {
        cardMessage = InsertionError::copyInsteadMessage;
        outcome = PhaseOutcome::card(InsertionCardCode::other);
    } else if (earlierCardToType()) {
        Log::info(u"back-to-back: text for "_s + target.bundleID.value_or(u"?"_s)
                  + u" follows an earlier dictation's card"_s);
        cardMessage = InsertionError::followsEarlierTextMessage(target.displayName());
        copyOnlyReason = InsertionError::copyInsteadMessage;
        deliverLater = true;
        outcome = PhaseOutcome::of(PhaseOutcome::Kind::followsCard);
    } else if (overtaken) {
        Log::info(
            u"insertion order: an earlier dictation finished after a later one was typed into the same app; kept for Copy"_s);
        cardMessage = overtakenCardReason();
        outcome = PhaseOutcome::of(PhaseOutcome::Kind::overtaken);
    } else {
        if (m_correctionLearning)
            m_correctionLearning->cancel(LearnerCancelReason::appInsertion);
        try {
            if (m_seams.insertionHandler) {
                delivered = m_seams.insertionHandler(routed.text, target, job->dryRun);
                if (m_seams.injectedDeliveryReceipt)
                    receipt = m_seams.injectedDeliveryReceipt(delivered, target);
                if (m_seams.injectedWatchDelivery)
                    watch = m_seams.injectedWatchDelivery(delivered, target);
            } else {
                InsertionOptions options;
                options.method = m_settings->insertionMethod();
                options.smartSpacing = smartSpacing;
                options.restoreClipboard = m_settings->restoreClipboard();
                options.cjkSpacing = cjkSpacing;
                options.dryRun = job->dryRun;
                options.expectedTarget = target;
                options.dictionaryTerms = job->vocabulary.value_or(m_settings->dictionaryTerms());
                const auto trace = job->trace;
                delivered = TextInserter::insert(
                    routed.text, options, InsertionPlatform::live(), m_seams.insertionTargetReader,
                    [&receipt](const InsertionReceipt& r) { receipt = r; },
                    [trace, sink = m_seams.phaseTraceSink](const PhaseDelivery& how) {
                        if (!trace)
                            return;
                        if (const auto line = trace->noteDelivery(how); line && sink)
                            sink(*line);
                    },
                    [&watch](const WatchDelivery& w) { watch = w; });
            }
        } catch (...) {
            const InsertionFailure failure = InsertionFailure::of(std::current_exception(), target);
            cardMessage = failure.cardMessage;
            copyOnlyReason = failure.copyOnlyReason;
            deliverLater = failure.deliverLater;
            noTarget = failure.noTarget;
            outcome = failure.outcome;
            delivered = routed.text;
            if (failure.unexpected) {
                Log::warn(u"insertion failed ("_s + failure.logCode + u") into "_s + target.diagnostic());
                if (!job->preserveRecovery)
                    noteError(failure.cardMessage, *job);
            }
        }
    }

    endReleaseWatch(*job);
    const bool success = !cardMessage && !noTarget;
    if (success) {
        if (!job->dryRun)
            setSuccessfulInsertionCount(m_successfulInsertionCount + 1);
        if (target.processIdentifier)
            noteInsertion(*target.processIdentifier, job->sequence);
        noteOvertaken(job->sequence);
        if (job == m_current && !job->translating && !job->replayingSavedRecording && m_correctionLearning)
            m_correctionLearning->arm(watch, receipt);
    }
    job->timings.inserted = m_clock.wallTime();
    if (job->trace)
        job->trace->mark(DictationPhase::deliveryAttemptEnd);
    if (!outcome)
        outcome = job->dryRun
            ? PhaseOutcome::of(PhaseOutcome::Kind::prepared)
            : (job->trace ? job->trace->insertedOutcome() : PhaseOutcome::of(PhaseOutcome::Kind::inserted));
    if (!overtaken)
        setLastInserted(delivered);
    noteOutcome(job->sequence, routed.text);
    recordDelivery(*job, raw, delivered, routed);

    if (job->recording) {
        if (job->preserveRecovery || noTarget || cardMessage)
            job->recording->releaseRecoveryOwnership();
        else
            job->recording->discardRecording();
    }
    refreshRecovery();
    if (noTarget && !cardMessage)
        cardMessage = InsertionError::noTargetMessage;

    const auto queuedDelivery = [&]() -> std::optional<QueuedDictationCard::Delivery> {
        if (!deliverLater)
            return std::nullopt;
        return QueuedDictationCard::Delivery{target, smartSpacing, job->dryRun,
                                             copyOnlyReason.value_or(InsertionError::copyInsteadMessage)};
    };
    const bool earlierCardWillType = std::any_of(m_queuedCards.begin(), m_queuedCards.end(), [&](const auto& card) {
        return card.sequence < job->sequence && card.delivery.has_value();
    });
    if (job != m_current) {
        settleInBackground(job, delivered, cardMessage, queuedDelivery());
    } else if (cardMessage && earlierCardWillType) {
        Log::info(u"back-to-back: card waits behind an earlier dictation's card that will still be typed"_s);
        settleInBackground(job, delivered, cardMessage, queuedDelivery());
        reset();
    } else {
        m_retryRecordingURL = ownSavedRecording(job.get());
        m_overlay->setCanRetry(m_retryRecordingURL.has_value());
        if (cardMessage) {
            if (job->trace)
                job->trace->mark(DictationPhase::cardShown);
            showResultCard(delivered, *cardMessage, job->recording, job->preserveRecovery);
            if (deliverLater)
                armDeliveryOnReturn(delivered, target, smartSpacing, job->dryRun, job->sequence);
        } else if (job->preserveRecovery && job->errorMessage) {
            const QString title = job->dryRun ? u"Text ready — recording saved"_s : u"Text sent — recording saved"_s;
            setStatusLine(title);
            showBrief(OverlayState::error(title, failureMessage(*job->errorMessage, true, m_overlay->canRetry())),
                      false, briefCardDuration);
        } else {
            const qsizetype characters = TextUtils::graphemeCount(delivered);
            setStatusLine(job->dryRun ? u"Test complete — "_s + QString::number(characters)
                                  + u" characters ready; nothing typed"_s
                                      : u"Sent "_s + QString::number(characters) + u" characters in "_s
                                  + QString::number(job->timings.releaseToTypedMs()) + u" ms"_s);
            showBrief(OverlayState::success(), false, briefCardDuration);
        }
    }
    endTrace(*job, *outcome);
}

// History, usage and the closing line of every dictation that reached delivery.
void DictationController::recordDelivery(DictationJob& job, const QString& raw, const QString& delivered,
                                         const TranscriptRoutes::Text& routed)
{
    const double seconds = job.timings.keyUp ? job.timings.keyDown.msecsTo(*job.timings.keyUp) / 1000.0 : 0.0;
    const qint64 latency = job.timings.releaseToTypedMs();
    const QString engine = job.session ? job.session->engineName() : QString();
    const QString mode = job.translating
        ? u"translate→"_s + job.translationLanguage.value_or(m_settings->translationLanguage())
        : ::rawValue(job.mode);
    const QDateTime now = m_clock.wallTime();
    if (m_settings->saveHistory() && !job.dryRun) {
        History::shared().append(HistoryItem{QUuid::createUuid().toString(QUuid::WithoutBraces), now.toUTC(), raw,
                                             routed.text, mode, engine, job.target.appName, seconds, latency});
    }
    if (job.countsTowardUsage && m_settings->keepUsageStatistics() && m_seams.usageRecorder) {
        if (const auto delta = UsageTally::delta(now, routed.text, raw, engine, seconds, latency,
                                                 job.replayingSavedRecording, QTimeZone::systemTimeZone()))
            m_seams.usageRecorder(*delta);
    }
    Log::info(u"Done: "_s + job.timings.summary() + u" | mode="_s
              + (job.meetingTranscript ? meetingTranscriptMode() : ::rawValue(job.mode)) + u" llm="_s
              + (routed.usedModel ? u"true"_s : u"false"_s) + u' ' + routed.note + u" chars="_s
              + QString::number(TextUtils::graphemeCount(delivered)));
}
