// Meeting transcripts started from the menu, and the calls to the meeting
// side when a meeting's microphone capture starts and stops or its
// transcript fails.
#include "controller/DictationController.h"

#include "controller/timing/DictationPhaseTrace.h"
#include "overlay/model/OverlayModel.h"
#include "product/DictationMode.h"
#include "stt/DurableSTTSession.h"

using namespace Qt::StringLiterals;

void DictationController::startMeetingTranscript()
{
    if (m_phase != Phase::idle)
        return;
    if (m_seams.meetingShortcutWillStart && !m_seams.meetingShortcutWillStart())
        return;
    beginRecording(DictationMode::light, false, false, false, true, std::nullopt);
}

void DictationController::promoteToMeetingTranscript()
{
    const QUuid generation = m_current->generation;
    if (m_seams.meetingShortcutWillStart && !m_seams.meetingShortcutWillStart()) {
        m_meetingGestureTimeout.cancel();
        cancel(u"Meeting setup"_s, true);
        return;
    }
    // The callback may have ended the recording.
    if (m_current->generation != generation || m_phase != Phase::recording)
        return;
    m_meetingGestureTimeout.cancel();
    m_fnDiagnosticDeadline.reset();
    m_secondPressPending = false;

    DictationJob& job = *m_current;
    job.meetingTranscript = true;
    job.mode = DictationMode::light;
    if (job.trace)
        job.trace->setMode(PhaseMode::light);
    job.stopEarlyCleanup();
    job.vyn.reset();
    // The second press had switched translation on.
    setTranslating(false);
    job.translating = false;
    job.translationLanguage.reset();
    m_overlay->setTranslating(false);
    m_overlay->setQuickTargets({});
    m_overlay->setHandsFree(true);
    m_overlay->setModeLabel(u"light"_s);
    m_overlay->setAccent(OverlayModel::teal());
    // A meeting transcript is never typed: no insertion target.
    job.targetCapturePending = false;
    job.targetRefreshPending = false;
    job.target = InsertionTarget();
    endInputWatch(job);
    endReleaseWatch(job);
    if (job.recording)
        job.recording->configureRecovery(meetingTranscriptMode(), std::nullopt);
    setStatusLine(u"Recording meeting…"_s);
    m_overlay->setStatusDetail(u"Recording meeting…"_s);
    startMeetingCapture();
}

void DictationController::startMeetingCapture()
{
    m_meetings.startCapture(m_seams, m_current.get(), m_current->generation, m_current->recording.get());
}

void DictationController::stopMeetingCapture(bool drain, bool interrupted)
{
    m_meetings.stopCapture(m_seams, drain, interrupted);
}

void DictationController::failMeetingTranscript(const DictationJob& job)
{
    m_meetings.failTranscript(m_seams, &job);
}

void DictationController::dropMeetingMicrophoneRelay()
{
    m_meetings.dropRelay();
}

void DictationController::dropMeetingMicrophonePrefix()
{
    m_meetings.dropRelay();
}
