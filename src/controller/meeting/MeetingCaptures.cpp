#include "controller/meeting/MeetingCaptures.h"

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

void MeetingCaptures::startCapture(const void* jobKey, MeetingCaptureID id, DurableSTTSession* recording)
{
    m_active = id;
    m_captureIDs[jobKey] = id;
    if (callbacks.captureDidStart) {
        if (DurableSTTSession::MeetingAudioSealed sink = callbacks.captureDidStart(id)) {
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
    auto frame = callbacks.microphoneFrame;
    m_relay->attach([frame, id](const QByteArray& pcm, double rate, double start) {
        if (frame)
            frame(id, pcm, rate, start);
    });
}

void MeetingCaptures::stopCapture(bool drain, bool interrupted)
{
    dropRelay();
    if (!m_active)
        return;
    const MeetingCaptureID id = *std::exchange(m_active, std::nullopt);
    if (callbacks.captureDidStop)
        callbacks.captureDidStop(id, drain, interrupted);
}

void MeetingCaptures::failTranscript(const void* jobKey)
{
    const std::optional<MeetingCaptureID> id = takeCaptureID(jobKey);
    if (id && callbacks.transcriptDidFail)
        callbacks.transcriptDidFail(*id);
}

std::optional<MeetingCaptureID> MeetingCaptures::takeCaptureID(const void* jobKey)
{
    const auto it = m_captureIDs.find(jobKey);
    if (it == m_captureIDs.end())
        return std::nullopt;
    const MeetingCaptureID id = it->second;
    m_captureIDs.erase(it);
    return id;
}
