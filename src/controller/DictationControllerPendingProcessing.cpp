// Until processing/, delivery/, cards/ and recordings/ land: the least of
// their operations that the recording side calls, so the controller builds and
// its own steps can be tested. Delete this file (and define these there) when
// they do.
#include "controller/DictationController.h"

#include "audio/AudioCapture.h"
#include "insertion/DeliveryOnReturn.h"
#include "overlay/model/OverlayModel.h"
#include "product/Settings.h"
#include "stt/DurableSTTSession.h"

using namespace Qt::StringLiterals;

QCoro::Task<void> DictationController::process(QString raw, std::shared_ptr<DictationJob> job)
{
    setLastRaw(raw);
    setLastInserted(raw);
    settle(job);
    if (job == m_current)
        reset();
    co_return;
}

void DictationController::settle(const std::shared_ptr<DictationJob>& job)
{
    job->stage = DictationJob::Stage::settled;
    job->stopEarlyCleanup();
    endInputWatch(*job);
    endReleaseWatch(*job);
    if (job->session) {
        job->session->onPartial = nullptr;
        job->session->onFinal = nullptr;
    }
    std::erase(m_backgroundJobs, job);
    setFinishingInBackground(int(m_backgroundJobs.size()));
    if (m_backgroundJobs.empty() && m_overlay->statusDetail() == previousDictationHint())
        m_overlay->setStatusDetail({});
}

void DictationController::fail(const QString& message, std::optional<QString>, std::shared_ptr<DictationJob> job,
                               std::optional<FailureClass>)
{
    const auto failed = job ? job : m_current;
    failed->errorMessage = message;
    if (failed->processingTask)
        failed->processingTask->cancel();
    if (failed == m_current) {
        m_recordingTimer.cancel();
        m_maxTimer.cancel();
        m_mockTimer.cancel();
        m_audio->stop(m_settings->keepMicWarm());
        if (failed->session) {
            failed->session->onFinal = nullptr;
            failed->session->onPartial = nullptr;
            failed->session->cancel();
        }
        setLastError(message);
        setStatusLine(message);
        setPhase(Phase::idle);
        m_overlay->setState(OverlayState::error(u"Dictation failed"_s, message));
    }
    settle(failed);
}

void DictationController::reset()
{
    m_resetWork.cancel();
    m_deliveryOnReturn->disarm(DeliveryOnReturn::DisarmReason::dismissed);
    setPhase(Phase::idle);
    if (m_current->stage != DictationJob::Stage::settled)
        settle(m_current);
    m_overlay->setState(OverlayState::idle());
    setStatusLine(u"Ready"_s);
}

void DictationController::showBrief(const OverlayState& state, bool, Clock::Duration duration)
{
    setPhase(Phase::idle);
    if (m_current->stage != DictationJob::Stage::settled)
        settle(m_current);
    m_overlay->setState(state);
    if (!state.isCard())
        m_resetWork = m_clock.schedule(duration, [this, alive = m_lifetime.watch()] {
            if (alive.alive())
                reset();
        });
}

void DictationController::refreshRecovery()
{
}

void DictationController::finishSilently(const std::shared_ptr<DictationJob>& job, std::optional<QString> notice, bool)
{
    settle(job);
    if (job != m_current)
        return;
    if (notice)
        showBrief(OverlayState::notice(*notice), false, briefCardDuration);
    else
        reset();
}

void DictationController::frontmostChanged(DictationJob& job, std::optional<qint32> pid, std::optional<QString>, bool,
                                           const QUuid& generation)
{
    if (job.generation != generation || !(job.stage == DictationJob::Stage::recording || job.isInFlight()))
        return;
    job.userActedSinceCapture = true;
    job.target.userActedSinceCapture = true;
    updatePendingDeliveryHint(job, pid);
}

void DictationController::updatePendingDeliveryHint(DictationJob&, std::optional<qint32>)
{
}

bool DictationController::isolatesExternalTargetObservers() const
{
    return false;
}
