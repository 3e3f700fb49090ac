// Saved recordings: the published list, discarding and sweeping them, finding
// a dictation's own, deleting the one behind a finished card, and Retry.
#include "controller/DictationController.h"

#include "audio/RecordingArchive.h"
#include "controller/recordings/SavedRecordings.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "controller/timing/PhaseMode.h"
#include "controller/timing/PhaseSTTStart.h"
#include "controller/timing/SessionTimings.h"
#include "core/error/ErrorText.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "engines/STTFactory.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "overlay/model/OverlayModel.h"
#include "product/Settings.h"
#include "stt/DurableSTTSession.h"

#include <QCoreApplication>
#include <QThreadPool>

using namespace Qt::StringLiterals;

void DictationController::refreshRecovery()
{
    const SavedRecordings::Listing listing = SavedRecordings::list(m_recoveryRoot);
    setRecoveryRecordingURLs(listing.folders);
    setRecoveryAvailable(listing.available());
    setRecoveryMessage(listing.message);
}

void DictationController::discardRecovery()
{
    if (m_phase != Phase::idle)
        return;
    const bool allDiscarded = SavedRecordings::discardAll(m_recoveryRecordingURLs);
    refreshRecovery();
    if (!allDiscarded)
        setStatusLine(u"Recordings still in use were kept"_s);
}

void DictationController::sweepCompletedRecoveries()
{
    QThreadPool::globalInstance()->start(
        [this, alive = m_lifetime.watch(), root = m_recoveryRoot, now = m_clock.wallTime()] {
            const int removed = SavedRecordings::sweepFinished(root, now);
            if (removed <= 0)
                return;
            Log::info(SavedRecordings::sweepLogLine(removed));
            MainQueue::async([this, alive] {
                if (alive.alive())
                    refreshRecovery();
            });
        });
}

std::optional<QString> DictationController::savedRecording(const QString& folder) const
{
    return SavedRecordings::savedRecording(folder, m_recoveryRecordingURLs);
}

std::optional<QString> DictationController::ownSavedRecording(const DictationJob* job) const
{
    const DictationJob& of = job ? *job : *m_current;
    if (!of.recording)
        return std::nullopt;
    const auto folder = of.recording->recoveryURL();
    return folder ? savedRecording(*folder) : std::nullopt;
}

void DictationController::discardCompletedCardRecording(std::optional<QString> keeping, bool deferred)
{
    const auto recording = std::exchange(m_pendingCopyRecording, nullptr);
    if (!recording || m_pendingCopyRequiresRecovery)
        return;
    const auto folder = recording->recoveryURL();
    if (!folder || (keeping && SavedRecordings::sameDirectory(*keeping, *folder)))
        return;
    if (!deferred) {
        if (SavedRecordings::cardRecordingDisposable(*folder)) {
            recording->discardRecording();
            refreshRecovery();
        }
        return;
    }
    QThreadPool::globalInstance()->start([this, alive = m_lifetime.watch(), recording, folder = *folder] {
        if (!SavedRecordings::cardRecordingDisposable(folder))
            return;
        recording->discardRecording();
        MainQueue::async([this, alive] {
            if (alive.alive())
                refreshRecovery();
        });
    });
}

void DictationController::retryLastRecording()
{
    if (m_accountChanging || m_phase != Phase::idle)
        return;
    refreshRecovery();
    if (m_retryRecordingURL) {
        for (const QString& listed : m_recoveryRecordingURLs) {
            if (SavedRecordings::sameDirectory(listed, *m_retryRecordingURL)) {
                retryRecording(listed);
                return;
            }
        }
    }
    Log::info(u"Retry unavailable: this card's recording is in use or no longer saved"_s);
    m_retryRecordingURL.reset();
    m_overlay->setCanRetry(false);
}

// A saved recording replayed as a new dictation with the mode (and the
// translation target) it was recorded with.
void DictationController::retryRecording(const QString& folder)
{
    if (m_accountChanging || m_phase != Phase::idle || !m_recoveryRecordingURLs.contains(folder))
        return;
    if (m_correctionLearning)
        m_correctionLearning->cancel(LearnerCancelReason::retry);
    discardCompletedCardRecording(folder, false);
    m_pendingCopyRequiresRecovery = false;
    m_retryRecordingURL.reset();
    m_current->recording.reset();
    m_deliveryOnReturn->disarm(DeliveryOnReturn::DisarmReason::newDictation);

    std::shared_ptr<DurableSTTSession> session;
    std::optional<RecordingArchive::Manifest> manifest;
    try {
        session = m_seams.recoveryFactory
            ? m_seams.recoveryFactory(folder)
            : std::shared_ptr<DurableSTTSession>(STTFactory::recover(folder, *m_settings));
        manifest = RecordingArchive(folder, false).manifest();
    } catch (...) {
        fail(ErrorText::userTextOf(std::current_exception()), folder, {}, FailureClass::other);
        return;
    }

    const auto job = beginJob(false);
    job->timings.audioStarted = m_clock.wallTime();
    if (job->trace) {
        job->trace->recordPressAt(std::nullopt, true);
        job->trace->recordStopAt(PhaseStopCause::replay, std::nullopt);
        job->trace->setSTT(PhaseSTTStart::replay);
    }
    job->meetingTranscript = manifest->mode == meetingTranscriptMode();
    job->mode = job->meetingTranscript
        ? DictationMode::light
        : fromRaw<DictationMode>(manifest->mode.value_or(QString())).value_or(m_settings->dictationMode());
    if (job->trace)
        job->trace->setMode(PhaseModes::of(job->mode));
    job->rewritePromptOverride
        = m_seams.rewritePromptReader ? m_seams.rewritePromptReader() : m_settings->rewritePromptOverride();
    job->vyn = m_seams.vynResolver ? m_seams.vynResolver() : nullptr;
    job->dryRun = m_dryRun;
    job->preserveRecovery = false;
    job->replayingSavedRecording = true;
    job->translating = !job->meetingTranscript && manifest->translationTarget.has_value();
    job->translationLanguage = job->translating ? manifest->translationTarget : std::nullopt;
    setTranslating(job->translating);
    setLastError(std::nullopt);

    job->targetCapturePending = false;
    job->targetRefreshPending = false;
    if (!job->meetingTranscript) {
        InsertionTarget target = m_seams.targetReader();
        if (target.processIdentifier == qint32(QCoreApplication::applicationPid()))
            target = InsertionTarget();
        job->target = target;
        beginInputWatch(job);
    }
    setPhase(Phase::finishing);
    job->stage = DictationJob::Stage::finishing;
    m_resetWork.cancel();
    job->session = session;
    job->recording = session;
    attachSession(session, job);
    m_overlay->setState(OverlayState::transcribing());
    m_overlay->setStatusDetail(u"Recovering saved recording…"_s);
    if (!m_headlessFixture)
        m_seams.showPanel(true);
    session->connect();
}
