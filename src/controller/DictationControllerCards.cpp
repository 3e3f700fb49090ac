// How a dictation ends on the bar: a failure card, a result card with Copy, a
// brief state, or a card queued behind the one on screen; and reset, which
// returns the bar to idle or to the next dictation still finishing.
#include "controller/DictationController.h"
#include "trigger/HotkeyMonitor.h"

#include "audio/AudioCapture.h"
#include "audio/cues/Sounds.h"
#include "controller/cards/FailureMessage.h"
#include "controller/notices/LearnedNotices.h"
#include "controller/recordings/SavedRecordings.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "core/log/Log.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "overlay/model/OverlayModel.h"
#include "product/Settings.h"
#include "stt/DurableSTTSession.h"

using namespace Qt::StringLiterals;

namespace {
PhaseOutcome failureOutcome(FailureClass failure)
{
    switch (failure) {
    case FailureClass::sleep:
        return PhaseOutcome::interrupted(PhaseInterruption::sleep);
    case FailureClass::monitor:
        return PhaseOutcome::interrupted(PhaseInterruption::monitor);
    default:
        return PhaseOutcome::failed(failure);
    }
}

QString failureTitle(bool saved)
{
    return saved ? u"Recording saved"_s : u"Dictation failed"_s;
}

void detachSession(DictationJob& job)
{
    if (!job.session)
        return;
    job.session->onFinal = nullptr;
    job.session->onPartial = nullptr;
    job.session->cancel();
}
}

QString DictationController::failureMessage(const QString& message, bool saved, bool canRetry)
{
    return FailureMessage::compose(message, saved, canRetry);
}

QString DictationController::withoutSavedClaims(const QString& message)
{
    return FailureMessage::withoutSavedClaims(message);
}

void DictationController::fail(const QString& message, std::optional<QString> savedRecording,
                               std::shared_ptr<DictationJob> job, std::optional<FailureClass> failure)
{
    const FailureClass kind = failure.value_or(FailureClass::other);
    if (job && job != m_current) {
        failInBackground(job, message, kind);
        return;
    }
    const auto failed = m_current;
    // A dictation that ends while the meeting gesture is still undecided ends
    // without the error cue, as it would have started without the start cue.
    const bool gesturePending = m_fnMeetingGesture.isPending();
    Log::error(u"Dictation failed: "_s + message);
    const bool running = failed->stage != DictationJob::Stage::idle && failed->stage != DictationJob::Stage::settled;
    if (running)
        endTrace(*failed, failureOutcome(kind));
    setLastError(message);
    failed->errorMessage = message;
    if (running)
        noteOutcome(failed->sequence, std::nullopt);

    stopRecordingTimers();
    if (failed->processingTask)
        failed->processingTask->cancel();
    failed->stopEarlyCleanup();
    clearMeetingGesture();
    m_audio->stop(m_settings->keepMicWarm());
    stopMeetingCapture(failed->meetingTranscript, true);
    failMeetingTranscript(*failed);
    detachSession(*failed);
    if (failed->recording)
        failed->recording->checkpointRecording();
    refreshRecovery();
    failed->session.reset();

    setPhase(Phase::idle);
    failed->targetCapturePending = false;
    failed->targetRefreshPending = false;
    endReleaseWatch(*failed);
    settle(failed);
    m_overlay->stopAnimating();
    if (m_hotkey)
        m_hotkey->setWantsKeyDowns(false);

    m_retryRecordingURL = ownSavedRecording(failed.get());
    if (!m_retryRecordingURL)
        m_retryRecordingURL = SavedRecordings::retryAddress(savedRecording, m_recoveryRecordingURLs);
    const bool saved = m_retryRecordingURL.has_value();
    setStatusLine(failureMessage(message, saved, true));
    m_overlay->setCanRetry(saved);
    showBrief(OverlayState::error(failureTitle(saved), m_statusLine), !gesturePending, std::chrono::seconds(6));
}

void DictationController::failInBackground(const std::shared_ptr<DictationJob>& job, const QString& message,
                                           FailureClass failure)
{
    failMeetingTranscript(*job);
    Log::error(u"Dictation failed: "_s + message + u" (earlier dictation, in the background)"_s);
    endTrace(*job, failureOutcome(failure));
    job->errorMessage = message;
    noteOutcome(job->sequence, std::nullopt);
    if (job->processingTask)
        job->processingTask->cancel();
    job->stopEarlyCleanup();
    detachSession(*job);
    if (job->recording)
        job->recording->checkpointRecording();
    refreshRecovery();
    job->session.reset();
    job->targetCapturePending = false;
    job->targetRefreshPending = false;
    endReleaseWatch(*job);
    settle(job);
    const auto retry = SavedRecordings::retryAddress(job->recording ? job->recording->recoveryURL() : std::nullopt,
                                                     m_recoveryRecordingURLs);
    const QString text = failureMessage(message, retry.has_value(), true);
    enqueueCard(QueuedDictationCard{job->sequence,
                                    OverlayState::error(failureTitle(retry.has_value()), text),
                                    {},
                                    text,
                                    message,
                                    nullptr,
                                    false,
                                    retry,
                                    std::nullopt});
    job->recording.reset();
}

void DictationController::settleInBackground(const std::shared_ptr<DictationJob>& job, const QString& text,
                                             std::optional<QString> cardReason,
                                             std::optional<QueuedDictationCard::Delivery> delivery)
{
    detachSession(*job);
    job->session.reset();
    settle(job);
    const auto retry
        = job->recording ? savedRecording(job->recording->recoveryURL().value_or(QString())) : std::nullopt;
    if (cardReason) {
        if (job->trace)
            job->trace->mark(DictationPhase::cardShown);
        Log::info(u"back-to-back: earlier dictation finished in the background (outcome=card delivery="_s
                  + (delivery ? u"true"_s : u"false"_s) + u")"_s);
        enqueueCard(QueuedDictationCard{job->sequence, OverlayState::result(text), *cardReason, u"Text ready to copy"_s,
                                        job->errorMessage, job->recording, job->preserveRecovery, retry,
                                        std::move(delivery)});
    } else if (job->preserveRecovery && job->errorMessage) {
        Log::info(u"back-to-back: earlier dictation finished in the background (outcome=sent-recording-saved)"_s);
        const QString title = job->dryRun ? u"Text ready — recording saved"_s : u"Text sent — recording saved"_s;
        enqueueCard(
            QueuedDictationCard{job->sequence,
                                OverlayState::error(title, failureMessage(*job->errorMessage, true, retry.has_value())),
                                {},
                                title,
                                job->errorMessage,
                                nullptr,
                                true,
                                retry,
                                std::nullopt});
    } else {
        Log::info(u"back-to-back: earlier dictation finished in the background (outcome=inserted)"_s);
    }
    job->recording.reset();
}

void DictationController::enqueueCard(QueuedDictationCard card)
{
    m_queuedCards.push_back(std::move(card));
    std::stable_sort(m_queuedCards.begin(), m_queuedCards.end(),
                     [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
    if (!showQueuedCardIfFree())
        Log::info(u"back-to-back: card of an earlier dictation waits for the bar (cards="_s
                  + QString::number(m_queuedCards.size()) + u")"_s);
}

bool DictationController::showQueuedCardIfFree()
{
    if (m_phase != Phase::idle || m_overlay->state().isCard() || m_queuedCards.empty())
        return false;
    QueuedDictationCard card = std::move(m_queuedCards.front());
    m_queuedCards.erase(m_queuedCards.begin());
    present(std::move(card));
    return true;
}

void DictationController::present(QueuedDictationCard card)
{
    Log::info(u"back-to-back: showing the card of an earlier dictation (still waiting="_s
              + QString::number(m_queuedCards.size()) + u")"_s);
    refreshRecovery();
    setLastError(card.errorMessage);
    m_retryRecordingURL = card.retryURL ? savedRecording(*card.retryURL) : std::nullopt;
    m_overlay->setCanRetry(m_retryRecordingURL.has_value());
    if (card.state.kind() != OverlayState::Kind::result) {
        setStatusLine(card.statusLine);
        showBrief(card.state, false, briefCardDuration);
        return;
    }
    if (card.delivery && card.delivery->target.processIdentifier
        && card.sequence < m_insertionOrder.lastTyped(*card.delivery->target.processIdentifier)) {
        Log::info(u"back-to-back: earlier text kept for Copy; a later dictation was typed into "_s
                  + card.delivery->target.bundleID.value_or(u"?"_s) + u" first"_s);
        card = card.withoutDelivery();
    }
    const QString text = card.state.text();
    showResultCard(text, card.reason, card.recording, card.requiresRecovery);
    if (card.delivery)
        armDeliveryOnReturn(text, card.delivery->target, card.delivery->smartSpacing, card.delivery->dryRun,
                            card.sequence);
}

void DictationController::showResultCard(const QString& text, const QString& reason,
                                         std::shared_ptr<DurableSTTSession> recording, bool requiresRecovery)
{
    if (m_correctionLearning)
        m_correctionLearning->cancel(LearnerCancelReason::appInsertion);
    m_copyCardID = QUuid::createUuid();
    m_overlay->onCopy = [this, alive = m_lifetime.watch(), id = m_copyCardID] {
        if (alive.alive())
            copyResultCard(id);
    };
    m_pendingCopyRecording = std::move(recording);
    m_pendingCopyRequiresRecovery = requiresRecovery;
    m_overlay->setCopied(false);
    m_overlay->setStatusDetail(reason);
    QString warning;
    if (requiresRecovery) {
        warning = withoutSavedClaims(m_lastError.value_or(QString()));
        if (warning.isEmpty())
            warning = u"The recording is saved for retry."_s;
    }
    m_overlay->setResultWarning(warning);
    setStatusLine(u"Text ready to copy"_s);
    showBrief(OverlayState::result(text), false, briefCardDuration);
}

void DictationController::copyResultCard(const QUuid& card)
{
    const auto stillShown = [this, &card](const QString& text) {
        return card == m_copyCardID && m_phase == Phase::idle && m_overlay->state().kind() == OverlayState::Kind::result
            && m_overlay->state().text() == text;
    };
    if (card != m_copyCardID || m_phase != Phase::idle || m_overlay->state().kind() != OverlayState::Kind::result
        || m_overlay->state().text().isEmpty())
        return;
    const QString text = m_overlay->state().text();
    const bool written = m_seams.clipboardWriter(text);
    if (!stillShown(text))
        return;
    if (!written) {
        m_overlay->setCopied(false);
        m_overlay->setStatusDetail(
            u"The clipboard is unavailable. Select the text to copy it manually, or try Copy again."_s);
        setStatusLine(u"Text ready — Copy did not finish"_s);
        return;
    }
    m_overlay->setCopied(true);
    m_deliveryOnReturn->disarm(DeliveryOnReturn::DisarmReason::copied);
    setStatusLine(copiedNotice());
    if (!m_pendingCopyRequiresRecovery) {
        if (m_pendingCopyRecording)
            m_pendingCopyRecording->discardRecording();
        m_pendingCopyRecording.reset();
        refreshRecovery();
        m_retryRecordingURL.reset();
        m_overlay->setCanRetry(false);
    }
    reset();
    if (m_phase == Phase::idle && m_overlay->state() == OverlayState::idle())
        showBrief(OverlayState::notice(copiedNotice()), false, copiedNoticeDuration);
}

void DictationController::showBrief(const OverlayState& state, bool errorSound, Clock::Duration duration)
{
    const auto job = m_current;
    endReleaseWatch(*job);
    if (job->session) {
        job->session->onFinal = nullptr;
        job->session->onPartial = nullptr;
        job->session->cancel();
        job->session.reset();
    }
    stopRecordingTimers();
    m_audio->stop(m_settings->keepMicWarm());
    m_overlay->stopAnimating();
    setPhase(Phase::idle);
    settle(job);
    job->targetCapturePending = false;
    job->targetRefreshPending = false;
    m_triggerHeld = false;
    setHandsFree(false);
    // Escape and other keys reach a card (Escape dismisses it).
    if (m_hotkey)
        m_hotkey->setWantsKeyDowns(state.isCard());
    m_overlay->setState(state);
    if (!m_headlessFixture)
        m_seams.showPanel(true);
    if (errorSound && !job->meetingTranscript)
        m_seams.soundPlayer(Sounds::Kind::error);
    m_resetWork.cancel();
    if (state.isCard()) {
        // A card stays until the user acts; the next dictation may start from it.
        warmUp(true);
        return;
    }
    m_resetWork = m_clock.schedule(duration, [this, alive = m_lifetime.watch()] {
        if (alive.alive())
            reset();
    });
}

void DictationController::reset()
{
    m_deliveryOnReturn->disarm(DeliveryOnReturn::DisarmReason::dismissed);
    const auto job = m_current;
    endReleaseWatch(*job);
    job->targetRefreshPending = false;
    m_resetWork.cancel();
    job->targetCapturePending = false;

    setPhase(Phase::idle);
    if (job->stage != DictationJob::Stage::settled)
        settle(job);
    setHandsFree(false);
    m_triggerHeld = false;
    job->dryRun = false;
    m_recordingTimer.cancel();
    job->session.reset();
    job->recording.reset();

    m_overlay->setState(OverlayState::idle());
    m_overlay->setText({});
    m_overlay->setStatusDetail({});
    m_overlay->setResultWarning({});
    m_overlay->setCopied(false);

    discardCompletedCardRecording(std::nullopt, false);
    m_pendingCopyRecording.reset();
    m_pendingCopyRequiresRecovery = false;
    m_retryRecordingURL.reset();

    m_overlay->setElapsedSeconds(0);
    m_overlay->setCanRetry(false);
    m_overlay->setHandsFree(false);
    m_overlay->setTranslating(false);
    setTranslating(false);
    m_fnTranslationGesture.reset();
    clearMeetingGesture();
    m_secondPressPending = false;
    m_overlay->setHotkeyActive(m_hotkey && m_hotkey->isRunning());
    if (!m_headlessFixture)
        m_seams.showPanel(m_settings->showIdleHandle());
    if (m_hotkey)
        m_hotkey->setWantsKeyDowns(false);
    if (m_statusLine.startsWith(u"Listening"_s) || m_statusLine.startsWith(u"Transcribing"_s)
        || m_statusLine.startsWith(u"Cleaning"_s) || m_statusLine.isEmpty())
        setStatusLine(u"Ready"_s);
    warmUp(true);

    if (!showQueuedCardIfFree() && m_phase == Phase::idle && !m_overlay->state().isCard()) {
        const auto inFlight = std::find_if(m_backgroundJobs.rbegin(), m_backgroundJobs.rend(),
                                           [](const auto& other) { return other->isInFlight(); });
        if (inFlight != m_backgroundJobs.rend()) {
            const auto next = *inFlight;
            m_backgroundJobs.erase(std::next(inFlight).base());
            setFinishingInBackground(int(m_backgroundJobs.size()));
            m_current = next;
            const bool processing = next->stage == DictationJob::Stage::processing;
            setPhase(processing ? Phase::processing : Phase::finishing);
            setTranslating(next->translating);
            m_overlay->setTranslating(next->translating);
            setLastError(next->errorMessage);
            const bool blue = next->mode == DictationMode::clean || next->mode == DictationMode::rewrite;
            m_overlay->setModeLabel(next->mode == DictationMode::clean ? QString() : ::rawValue(next->mode));
            m_overlay->setAccent(blue ? OverlayModel::blue() : OverlayModel::teal());
            m_overlay->setHandsFree(false);
            m_overlay->setText(next->partial);
            m_overlay->setStatusDetail(m_backgroundJobs.empty() ? QString() : previousDictationHint());
            m_overlay->setState(processing && blue ? OverlayState::cleaning() : OverlayState::transcribing());
            setStatusLine(processing && !next->meetingTranscript ? u"Cleaning up…"_s : u"Transcribing…"_s);
            if (m_hotkey)
                m_hotkey->setWantsKeyDowns(!next->meetingTranscript);
            if (!m_headlessFixture)
                m_seams.showPanel(true);
            updatePendingDeliveryHint(*next, m_seams.frontmostPIDReader());
            Log::info(u"back-to-back: earlier dictation is on the bar again (stage="_s
                      + DictationJob::rawValue(next->stage) + u")"_s);
        }
    }
    m_learnedNotices->showPending();
}
