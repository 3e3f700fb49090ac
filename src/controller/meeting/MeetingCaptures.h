#pragma once
// The dictation controller's side of meeting transcripts: which capture runs
// now, the capture id of every job that is or was a meeting and has not been
// resolved, the microphone relay of the current recording, and the calls to
// the meeting side's callbacks at the capture's start and stop and when a
// meeting transcript fails. Main thread only (the relay takes its own lock).
#include "controller/meeting/MeetingCallbacks.h"
#include "controller/meeting/MeetingMicrophoneRelay.h"

#include <map>
#include <memory>
#include <optional>

class MeetingCaptures {
public:
    MeetingCallbacks callbacks;

    // A recording that may become a meeting gets a fresh relay (collecting
    // the first two seconds); any other recording none.
    void prepareRelay(bool mayBecomeMeeting, double sampleRate, const Clock& clock);
    // For the audio capture callback; null when the recording has no relay.
    std::shared_ptr<MeetingMicrophoneRelay> relay() const { return m_relay; }
    // The gesture became an ordinary dictation: the relay stops and goes.
    void dropRelay();

    // Starts the capture of job `jobKey` under `id`; `recording` receives the
    // sealed audio sink when the job has a durable recording.
    void startCapture(const void* jobKey, MeetingCaptureID id, DurableSTTSession* recording);
    // Stops the relay and, when a capture runs, tells the meeting side.
    void stopCapture(bool drain, bool interrupted);
    // Reports the job's failure once, when it was a meeting transcript.
    void failTranscript(const void* jobKey);
    // Processing hands the transcript over: the job's id, which is forgotten.
    std::optional<MeetingCaptureID> takeCaptureID(const void* jobKey);

    std::optional<MeetingCaptureID> activeCaptureID() const { return m_active; }
    bool hasCaptureID(const void* jobKey) const { return m_captureIDs.count(jobKey) > 0; }

private:
    std::shared_ptr<MeetingMicrophoneRelay> m_relay;
    std::optional<MeetingCaptureID> m_active;
    std::map<const void*, MeetingCaptureID> m_captureIDs;
};
