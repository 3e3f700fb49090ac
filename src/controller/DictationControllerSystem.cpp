// The controller and the rest of the system: correction learning and the
// trigger-key monitor it is given, the account watch, system sleep,
// application termination, the paste-last shortcut with repeating the last
// insertion, and the timed test dictation.
#include "controller/DictationController.h"

#include "account/TalvenoraAccount.h"
#include "audio/AudioCapture.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "controller/timing/PhaseSleepEpoch.h"
#include "core/error/ErrorText.h"
#include "core/log/Log.h"
#include "insertion/DeliveryOnReturn.h"
#include "insertion/InsertionError.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/TextInserter.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "net/NetworkPathProviding.h"
#include "overlay/model/OverlayModel.h"
#include "platform/Workspace.h"
#include "product/Settings.h"
#include "stt/DurableSTTSession.h"
#include "trigger/HotkeyMonitor.h"

using namespace Qt::StringLiterals;

namespace {

const QString sleepMessage = QStringLiteral("Recording interrupted because the computer went to sleep.");
constexpr Clock::Duration pasteLastPoll = std::chrono::milliseconds(20);

}

void DictationController::setCorrectionLearning(std::shared_ptr<CorrectionLearningCoordinator> coordinator)
{
    m_correctionLearning = std::move(coordinator);
}

void DictationController::setHotkey(HotkeyMonitor* monitor)
{
    m_hotkey = monitor;
    if (!monitor)
        return;
    const auto alive = m_lifetime.watch();
    monitor->setPasteLastAvailable([this, alive] { return alive.alive() && canPasteLastFromShortcut(); });
    monitor->setTranslationSlots([this, alive] { return alive.alive() ? translationSlotCount() : 0; });
    monitor->setTranslationTargetHandler([this, alive](int index) {
        if (alive.alive())
            selectTranslationFavorite(index);
    });
}

void DictationController::endTrace(DictationJob& job, const PhaseOutcome& outcome)
{
    if (const auto line = job.trace->finish(outcome))
        m_seams.phaseTraceSink(*line);
}

// The bar offers a sign-in exactly while the account service is chosen and
// nobody is signed in; a "Not signed in" card goes once somebody is.
void DictationController::watchAccount()
{
    TalvenoraAccount& account = TalvenoraAccount::shared();
    m_accountWatch.push_back(
        connect(m_settings, &Settings::usesTalvenoraAccountChanged, this, [this] { accountChanged(); }));
    m_accountWatch.push_back(connect(&account, &TalvenoraAccount::emailChanged, this, [this] { accountChanged(); }));
    accountChanged();
}

void DictationController::accountChanged()
{
    const bool offer = m_settings->usesTalvenoraAccount() && TalvenoraAccount::shared().email().isEmpty();
    m_overlay->setSignInAction(offer);
    const OverlayState& shown = m_overlay->state();
    if (!offer && shown.kind() == OverlayState::Kind::error && shown.text() == notSignedInTitle())
        dismissCard();
}

void DictationController::handleSystemSleep()
{
    PhaseSleepEpoch::bump();
    if (m_correctionLearning)
        m_correctionLearning->cancel(LearnerCancelReason::sleep);
    std::vector<std::shared_ptr<DictationJob>> inFlight;
    std::copy_if(m_backgroundJobs.begin(), m_backgroundJobs.end(), std::back_inserter(inFlight),
                 [](const auto& job) { return job->isInFlight(); });
    for (const auto& job : inFlight) {
        job->renewGeneration();
        failInBackground(job, sleepMessage, FailureClass::sleep);
    }
    if (m_phase == Phase::idle)
        return;
    m_current->renewGeneration();
    if (m_current->processingTask)
        m_current->processingTask->cancel();
    fail(sleepMessage, std::nullopt, {}, FailureClass::sleep);
}

// Nothing is shown: every recording in flight is checkpointed and offered
// for Retry after the next launch.
void DictationController::handleAppTermination()
{
    if (m_networkPath)
        m_networkPath->cancel();
    const auto job = m_current;
    job->renewGeneration();
    if (job->processingTask)
        job->processingTask->cancel();
    job->stopEarlyCleanup();
    m_recordingTimer.cancel();
    m_maxTimer.cancel();
    m_mockTimer.cancel();
    m_audio->stop(false);
    if (m_seams.meetingCaptureWillTerminate)
        m_seams.meetingCaptureWillTerminate();
    stopMeetingCapture(false, false);
    failMeetingTranscript(*job);
    const auto close = [](DictationJob& closing) {
        if (closing.session)
            closing.session->cancel();
        if (closing.recording)
            closing.recording->checkpointRecording();
    };
    close(*job);
    for (const auto& background : m_backgroundJobs) {
        failMeetingTranscript(*background);
        background->renewGeneration();
        if (background->processingTask)
            background->processingTask->cancel();
        background->stopEarlyCleanup();
        close(*background);
    }
    // The warm connection and every warm timer end with the application.
    m_warmKeeper->terminate();
}

void DictationController::repeatLastInsert()
{
    if (m_correctionLearning)
        m_correctionLearning->cancel(LearnerCancelReason::appInsertion);
    if (m_phase != Phase::idle)
        return;
    const OverlayState shown = m_overlay->state();
    std::optional<QString> text;
    if (shown.kind() == OverlayState::Kind::notice || shown.kind() == OverlayState::Kind::error)
        return;
    if (shown.kind() == OverlayState::Kind::result)
        text = shown.text();
    else if (m_newestOutcome)
        text = m_newestOutcome->text;
    else
        text = m_seams.historyLastText();
    if (!text)
        return;
    m_deliveryOnReturn->disarm(DeliveryOnReturn::DisarmReason::superseded);
    for (QueuedDictationCard& card : m_queuedCards)
        card = card.withoutDelivery();
    const bool handled = bool(m_seams.insertionHandler);
    try {
        if (handled) {
            m_seams.insertionHandler(*text, InsertionTarget(), m_dryRun);
        } else {
            InsertionOptions options;
            options.method = m_settings->insertionMethod();
            options.smartSpacing = m_settings->smartSpacing();
            options.restoreClipboard = m_settings->restoreClipboard();
            options.cjkSpacing = m_settings->cjkSpacing();
            options.dictionaryTerms = m_settings->dictionaryTerms();
            TextInserter::insert(*text, options, InsertionPlatform::live());
        }
    } catch (const InsertionError& error) {
        if (error.kind() == InsertionError::Kind::noTarget) {
            showPasteLastProblem(*text, InsertionError::noTargetMessage);
        } else if (error.kind() == InsertionError::Kind::targetChanged) {
            showPasteLastProblem(*text, error.userText());
        } else {
            setLastError(error.userText());
            showPasteLastProblem(*text, error.userText());
        }
        return;
    } catch (...) {
        const QString reason = ErrorText::userTextOf(std::current_exception());
        setLastError(reason);
        showPasteLastProblem(*text, reason);
        return;
    }
    const OverlayState now = m_overlay->state();
    if (now.kind() != OverlayState::Kind::result || now.text() != *text)
        return;
    if (!(handled && m_dryRun))
        setSuccessfulInsertionCount(m_successfulInsertionCount + 1);
    if (m_pendingCopyRequiresRecovery && m_lastError) {
        setStatusLine(u"Text sent — recording saved"_s);
        showBrief(OverlayState::error(u"Text sent — recording saved"_s,
                                      failureMessage(*m_lastError, true, m_overlay->canRetry())),
                  false, briefCardDuration);
        return;
    }
    if (!m_pendingCopyRequiresRecovery && m_pendingCopyRecording) {
        m_pendingCopyRecording->discardRecording();
        m_pendingCopyRecording.reset();
        refreshRecovery();
    }
    setStatusLine(u"Sent "_s + QString::number(text->size()) + u" characters"_s);
    showBrief(OverlayState::success(), false, briefCardDuration);
}

void DictationController::showPasteLastProblem(const QString& text, const QString& reason)
{
    const OverlayState& shown = m_overlay->state();
    if (shown.kind() == OverlayState::Kind::result && shown.text() == text) {
        m_overlay->setStatusDetail(reason);
        setStatusLine(u"Text ready to copy"_s);
        return;
    }
    showResultCard(text, reason, nullptr, false);
}

// Waits for Control and Command to come up and the previous paste to be
// read, then types the last text again.
void DictationController::pasteLastAttempt(Clock::Duration pressedAt)
{
    const Clock::Duration elapsed = m_clock.uptime() - pressedAt;
    const bool held = elapsed < pasteLastModifierWait
        && (m_seams.modifierFlagsReader() & (TriggerKey::controlFlag | TriggerKey::commandFlag)) != 0;
    const Clock::Duration remaining = m_seams.pasteSettleRemaining();
    if (held || (remaining > Clock::Duration::zero() && elapsed < pasteSettleWaitLimit)) {
        m_pasteLastRetry = m_clock.schedule(pasteLastPoll, [this, alive = m_lifetime.watch(), pressedAt] {
            if (alive.alive())
                pasteLastAttempt(pressedAt);
        });
        return;
    }
    if (!canPasteLastFromShortcut()) {
        Log::info(u"paste last: shortcut cancelled before the keys were released"_s);
        return;
    }
    Log::info(u"paste last: Control-Command-V (waitMs="_s
              + QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count())
              + u" for key release and the previous paste)"_s);
    repeatLastInsert();
}

void DictationController::runTest(Clock::Duration duration)
{
    if (m_phase != Phase::idle)
        return;
    start(m_settings->dictationMode(), true, false);
    const QUuid generation = m_current->generation;
    m_testRunEnd = m_clock.schedule(duration, [this, alive = m_lifetime.watch(), generation] {
        if (alive.alive() && m_current->generation == generation)
            finish(PhaseStopCause::timer);
    });
}
