// Ending a recording: finishing it normally, cancelling a dictation, and the
// two checks of the recording clock (capture health and silence).
#include "controller/DictationController.h"

#include "audio/AudioCapture.h"
#include "audio/AudioSilenceMonitor.h"
#include "controller/timing/CancelCode.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "core/log/Log.h"
#include "overlay/model/OverlayModel.h"
#include "platform/Permissions.h"
#include "product/Settings.h"
#include "stt/DurableSTTSession.h"
#include "trigger/HotkeyMonitor.h"

using namespace Qt::StringLiterals;

void DictationController::finish(PhaseStopCause cause, std::optional<Clock::Duration> atUptime)
{
    const auto job = m_current;
    if (m_phase != Phase::recording || !job->session)
        return;
    m_fnTranslationGesture.reset();
    commitMeetingGesture(false);
    setPhase(Phase::finishing);
    job->stage = DictationJob::Stage::finishing;
    job->timings.keyUp = m_clock.wallTime();
    job->trace->recordStopAt(cause, atUptime);
    if (!job->meetingTranscript) {
        beginReleaseWatch(job);
        refreshPlaceholderTargetAtRelease(*job);
    }
    if (m_hotkey)
        m_hotkey->setWantsKeyDowns(!job->meetingTranscript);
    stopRecordingTimers();
    m_audio->stopForwarding();
    stopMeetingCapture(true, false);
    job->session->finish();
    m_audio->stopEngine(m_settings->keepMicWarm());
    m_overlay->stopAnimating();
    m_overlay->setState(OverlayState::transcribing());
    setStatusLine(u"Transcribing…"_s);
    if (!job->meetingTranscript)
        m_seams.soundPlayer(Sounds::Kind::stop);
}

void DictationController::cancel(const QString& reason, bool silent)
{
    m_fnTranslationGesture.reset();
    clearMeetingGesture();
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
    endTrace(*job, PhaseOutcome::cancelled(CancelCodes::fromReason(reason)));
    const Clock::Duration sincePress
        = m_pressedAt ? std::chrono::milliseconds(m_pressedAt->msecsTo(m_clock.wallTime())) : Clock::Duration::zero();
    stopRecordingTimers();
    m_audio->stop(m_settings->keepMicWarm());
    m_meetings.discardCapture(m_seams, job.get());
    stopMeetingCapture(false, false);
    failMeetingTranscript(*job);
    if (job->session) {
        job->session->onFinal = nullptr;
        job->session->onPartial = nullptr;
        job->session->cancel();
    }
    if (job->recording) {
        if (keepsRecordingOnCancel(*job)) {
            // Kept for Retry: complete on disk, and no longer owned by this
            // session, which may have finished already.
            job->recording->checkpointRecording();
            job->recording->releaseRecoveryOwnership();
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
    if (sincePress > cancelSoundAfter && !silent && !job->meetingTranscript)
        m_seams.soundPlayer(Sounds::Kind::cancel);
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
    const bool captured
        = (m_current->recording ? m_current->recording->captured() : m_audio->captured()) > Clock::Duration::zero();
    QString message;
    if (m_useMockSTT || m_headlessFixture || m_seams.microphoneStatus() == Permissions::MicrophoneStatus::authorised) {
        Clock::Duration sinceLastAudio{};
        {
            std::lock_guard lock(m_captureHeartbeat->lock);
            if (m_captureHeartbeat->generation == m_current->generation)
                sinceLastAudio = std::max(Clock::Duration::zero(), at - m_captureHeartbeat->latest);
        }
        if (m_audio->watchdogSilence(sinceLastAudio, at) < captureStallLimit)
            return;
        message = captured ? u"Microphone audio stopped arriving; audio after the interruption was not recorded."_s
                           : u"No audio arrived from the microphone. Check the input device in the desktop's "
                             u"sound settings, then try again."_s;
    } else {
        message = captured ? u"Microphone permission was removed; further audio could not be recorded."_s
                           : u"Microphone permission was removed before any audio was recorded."_s;
    }
    fail(message, std::nullopt, {}, FailureClass::other);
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
