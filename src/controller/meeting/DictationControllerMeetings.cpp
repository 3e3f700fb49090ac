// Meeting transcripts started from the menu, and the calls to the meeting
// side when a meeting's microphone capture starts and stops or its
// transcript fails.
#include "controller/DictationController.h"

#include "product/DictationMode.h"

void DictationController::startMeetingTranscript()
{
    if (m_phase != Phase::idle)
        return;
    if (m_seams.meetingShortcutWillStart && !m_seams.meetingShortcutWillStart())
        return;
    beginRecording(DictationMode::light, false, false, false, true, std::nullopt);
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
