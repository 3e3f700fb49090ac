#pragma once
// One meeting track on its way to the speaker stream: chunks of 16-bit mono
// audio at the source's rate, each stamped with the uptime of its first
// sample, are checked to form one continuous recording at one rate,
// converted to 16,000 Hz when needed and appended to the stream. Anything
// that would hand the relay distorted audio (a gap or overlap over 0.25 s, a
// rate change, an odd byte count, a rate outside 8,000-192,000 Hz, a time
// that is not finite, a converter failure) ends the track instead: the stream
// is interrupted, so what was transcribed so far still comes back, and the
// owner hears of it once through `onProblem` on the main queue.
//
// Every public call may come from any thread and only queues its work on
// the input's own serial queue, so the stream sees the audio in order and
// the converter's tail before its finish.
#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>

class MeetingTrackStream;
class SerialQueue;
class Resampler;

class MeetingAudioInput {
public:
    static constexpr double outputRate = 16000;
    static constexpr double minimumRate = 8000;
    static constexpr double maximumRate = 192000;
    // How far a chunk's stamp may stray from where the audio so far ends.
    static constexpr double continuityTolerance = 0.25;

    MeetingAudioInput(std::shared_ptr<MeetingTrackStream> stream, std::function<void()> onProblem);
    // Runs the work already queued first.
    ~MeetingAudioInput();
    MeetingAudioInput(const MeetingAudioInput&) = delete;
    MeetingAudioInput& operator=(const MeetingAudioInput&) = delete;

    // `pcm`: 16-bit mono samples in machine byte order; `rate` in Hz;
    // `time`: seconds of uptime at its first sample.
    void append(QByteArray pcm, double rate, double time);
    void finish();
    void cancel();
    void interrupt();

    // The time of the first accepted sample; waits for the queued work.
    std::optional<double> origin();

private:
    struct State;

    void appendOnQueue(const QByteArray& pcm, double rate, double time);
    void finishOnQueue();
    void fail();
    bool convert(const QByteArray& pcm, double rate);

    std::unique_ptr<State> m_state;
    std::unique_ptr<SerialQueue> m_queue;
};
