#pragma once
// Sits between the microphone capture of a recording that may turn into a
// meeting transcript and the meeting recorder: while the meeting gesture is
// undecided it keeps the first two seconds of audio, and once the meeting
// capture runs it forwards every frame, stamped with the moment its first
// sample was captured. `receive` runs on the audio capture thread; attach and
// stop on the main thread; one lock orders them, so the frames that arrive
// during the hand-over of the prefix follow it in order.
#include "core/time/Clock.h"

#include <QByteArray>
#include <functional>
#include <mutex>
#include <vector>

class MeetingMicrophoneRelay {
public:
    // (pcm, sample rate, start time in seconds of uptime). Called with the
    // relay's lock held: it must not call back into the relay.
    using Receiver = std::function<void(const QByteArray&, double, double)>;

    // `clock` gives the uptime a frame's start time is reckoned from.
    MeetingMicrophoneRelay(double sampleRate, const Clock& clock);

    // 16-bit mono PCM at the relay's rate: two seconds of it.
    qsizetype prefixLimit() const { return m_prefixLimit; }
    double sampleRate() const { return m_sampleRate; }

    // Any thread: forwards the frame, keeps it in the prefix while there is
    // room for all of it, or drops it (inactive, or the prefix full).
    void receive(const QByteArray& pcm);
    // Installs the receiver and hands it the prefix, oldest first; false
    // (and nothing installed) once the relay was stopped.
    bool attach(Receiver receiver);
    // Final: no receiver, no prefix, every later frame dropped.
    void stop();

    bool isActive() const;
    qsizetype prefixBytes() const;

private:
    struct Frame {
        QByteArray pcm;
        double time;
    };

    const double m_sampleRate;
    const qsizetype m_prefixLimit;
    const Clock& m_clock;

    mutable std::mutex m_lock;
    std::vector<Frame> m_prefix;
    qsizetype m_prefixBytes = 0;
    bool m_active = true;
    Receiver m_receiver;
};
