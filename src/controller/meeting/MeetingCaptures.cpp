#include "controller/meeting/MeetingCaptures.h"

#include "stt/DurableSTTSession.h"

void MeetingCaptures::prepareRelay(bool mayBecomeMeeting, double sampleRate, const Clock& clock)
{
    dropRelay();
    if (mayBecomeMeeting)
        m_relay = std::make_shared<MeetingMicrophoneRelay>(sampleRate, clock);
}

void MeetingCaptures::dropRelay()
{
    if (m_relay)
        std::exchange(m_relay, {})->stop();
}

void MeetingCaptures::startCapture(const ControllerSeams& seams, const void* jobKey, const QUuid& id,
                                   DurableSTTSession* recording)
{
    m_active = id;
    m_captureIDs[jobKey] = id;
    if (seams.meetingCaptureDidStart) {
        if (ControllerSeams::MeetingAudioSealed sink = seams.meetingCaptureDidStart(id)) {
            if (recording)
                recording->observeMeetingAudioSealed(std::move(sink));
            else
                sink(std::nullopt, 0);
        }
    }
    // The start callback may have ended the capture itself.
    if (m_active != id || !m_relay)
        return;
    // Copied: the receiver runs on the audio thread, after this object may have changed its callbacks.
    auto frame = seams.meetingMicrophoneFrame;
    m_relay->attach([frame, id](const QByteArray& pcm, double rate, double start) {
        if (frame)
            frame(id, pcm, rate, start);
    });
}

void MeetingCaptures::stopCapture(const ControllerSeams& seams, bool drain, bool interrupted)
{
    dropRelay();
    if (!m_active)
        return;
    const QUuid id = *std::exchange(m_active, std::nullopt);
    if (seams.meetingCaptureDidStop)
        seams.meetingCaptureDidStop(id, drain, interrupted);
}

void MeetingCaptures::failTranscript(const ControllerSeams& seams, const void* jobKey)
{
    const std::optional<QUuid> id = takeCaptureID(jobKey);
    if (id && seams.meetingTranscriptDidFail)
        seams.meetingTranscriptDidFail(*id);
}

void MeetingCaptures::discardCapture(const ControllerSeams& seams, const void* jobKey) const
{
    const auto it = m_captureIDs.find(jobKey);
    if (it != m_captureIDs.end() && seams.meetingCaptureDidDiscard)
        seams.meetingCaptureDidDiscard(it->second);
}

std::optional<QUuid> MeetingCaptures::takeCaptureID(const void* jobKey)
{
    const auto it = m_captureIDs.find(jobKey);
    if (it == m_captureIDs.end())
        return std::nullopt;
    const QUuid id = it->second;
    m_captureIDs.erase(it);
    return id;
}
