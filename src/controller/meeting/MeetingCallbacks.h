#pragma once
// The eight callbacks the meeting side installs on the dictation controller;
// the controller calls them and never knows the meeting coordinator itself.
// A meeting's capture id is its dictation job's generation when its capture
// starts.
#include "stt/DurableSTTSession.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

using MeetingCaptureID = std::uint64_t;

struct MeetingCallbacks {
    // Asked before a meeting transcript starts; false keeps it from starting.
    std::function<bool()> shortcutWillStart;
    // The microphone capture started; the sink it may return is told the
    // recording's sealed audio file and its sample rate.
    std::function<DurableSTTSession::MeetingAudioSealed(MeetingCaptureID)> captureDidStart;
    std::function<void(MeetingCaptureID, bool drain, bool interrupted)> captureDidStop;
    // A meeting recording was cancelled.
    std::function<void(MeetingCaptureID)> captureDidDiscard;
    // The application terminates during a meeting.
    std::function<void()> captureWillTerminate;
    // The final transcript; true when the meeting side accepted it.
    std::function<bool(MeetingCaptureID, const QString& transcript)> transcriptDidFinish;
    std::function<void(MeetingCaptureID)> transcriptDidFail;
    // Every microphone frame of the meeting: (id, pcm, sample rate, start time
    // in seconds of uptime). Called on the audio capture thread.
    std::function<void(MeetingCaptureID, const QByteArray&, double, double)> microphoneFrame;
};
