// Ending a recording: finishing it normally, cancelling a dictation, and the
// two checks of the recording clock (capture health and silence).
#include "controller/DictationController.h"

#include "audio/AudioCapture.h"
#include "audio/AudioSilenceMonitor.h"
#include "core/log/Log.h"
#include "overlay/model/OverlayModel.h"
#include "product/Settings.h"
#include "stt/DurableSTTSession.h"

using namespace Qt::StringLiterals;

void DictationController::finish(PhaseStopCause, std::optional<Clock::Duration>)
{
    const auto job = m_current;
    if (m_phase != Phase::recording || !job->session)
        return;
    setPhase(Phase::finishing);
    job->stage = DictationJob::Stage::finishing;
    job->keyUpAt = m_clock.uptime();
    if (!job->meetingTranscript) {
        beginReleaseWatch(job);
        refreshPlaceholderTargetAtRelease(*job);
    }
    stopRecordingTimers();
    m_audio->stopForwarding();
    job->session->finish();
    m_audio->stopEngine(m_settings->keepMicWarm());
    m_overlay->stopAnimating();
    m_overlay->setState(OverlayState::transcribing());
    setStatusLine(u"Transcribing…"_s);
}

void DictationController::cancel(const QString& reason, bool)
{
    if (m_phase == Phase::idle)
        return;
    const auto job = m_current;
    job->renewGeneration();
    job->targetCapturePending = false;
    if (job->processingTask)
        job->processingTask->cancel();
    job->stopEarlyCleanup();
    m_recordingTimer.cancel();
    Log::info(u"Recording cancelled ("_s + reason + u")"_s);
    stopRecordingTimers();
    m_audio->stop(m_settings->keepMicWarm());
    if (job->session) {
        job->session->onFinal = nullptr;
        job->session->onPartial = nullptr;
        job->session->cancel();
    }
    if (job->recording) {
        if (keepsRecordingOnCancel(*job)) {
            job->recording->checkpointRecording();
            if (!job->replayingSavedRecording)
                Log::info(u"back-to-back: cancelled while an earlier dictation finishes (stage="_s
                          + DictationJob::rawValue(job->stage) + u"); its recording is kept for Retry"_s);
        } else {
            job->recording->discardRecording();
        }
    }
    refreshRecovery();
    job->recording.reset();
    job->session.reset();
    m_overlay->stopAnimating();
    reset();
}

// A cancelled replay keeps its saved recording; so does a dictation already
// processing behind an earlier one that has not settled.
bool DictationController::keepsRecordingOnCancel(const DictationJob& job) const
{
    if (job.replayingSavedRecording)
        return true;
    if (job.stage != DictationJob::Stage::processing)
        return false;
    return std::any_of(m_backgroundJobs.begin(), m_backgroundJobs.end(), [&job](const auto& other) {
        return other.get() != &job && other->sequence < job.sequence && other->stage != DictationJob::Stage::settled;
    });
}

void DictationController::stopRecordingTimers()
{
    m_recordingTimer.cancel();
    m_maxTimer.cancel();
    m_startSound.cancel();
    m_mockTimer.cancel();
}

void DictationController::checkCaptureHealth(std::optional<Clock::Duration> now)
{
    if (m_phase != Phase::recording)
        return;
    const Clock::Duration at = now.value_or(m_clock.uptime());
    Clock::Duration sinceLastAudio{};
    {
        std::lock_guard lock(m_captureHeartbeat->lock);
        if (m_captureHeartbeat->generation == m_current->generation)
            sinceLastAudio = std::max(Clock::Duration::zero(), at - m_captureHeartbeat->latest);
    }
    const Clock::Duration stall = m_audio->watchdogSilence(sinceLastAudio, at);
    if (stall < captureStallLimit)
        return;
    const double captured = m_current->recording
        ? std::chrono::duration<double>(m_current->recording->captured()).count()
        : m_audio->capturedSeconds();
    fail(captured > 0 ? u"Microphone audio stopped arriving; audio after the interruption was not recorded."_s
                      : u"No audio arrived from the microphone. Check the input device in System Settings → Sound, "
                        u"then try again."_s,
         std::nullopt, {}, FailureClass::other);
}

void DictationController::checkSilence(std::optional<Clock::Duration> now)
{
    if (m_phase != Phase::recording || m_current->meetingTranscript)
        return;
    if (!m_silenceMonitor->shouldFinish(m_current->generation, now.value_or(m_clock.uptime())))
        return;
    Log::info(u"Finishing after 12 seconds without speech activity"_s);
    finish(PhaseStopCause::silence);
}
