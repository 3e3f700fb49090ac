#pragma once
// The hand-over from the sound server's thread to the consumer of the meeting
// application's audio. `accept` runs on the server's thread and never waits:
// it checks the block, takes one of 8 delivery slots without waiting, copies
// the samples and queues their conversion and delivery on its own serial
// queue. A consumer 8 blocks behind fails the capture with droppedFrames
// rather than block the server or queue without bound. The first failure
// closes the pump and is handed to `fail`; later blocks are ignored.
#include "meeting/capture/MeetingCaptureError.h"
#include "meeting/capture/MeetingCaptureFrame.h"
#include "platform/ApplicationAudioTap.h"

#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>

class SerialQueue;

class MeetingTapFrames {
public:
    static constexpr std::ptrdiff_t maximumInFlight = 8;
    static constexpr std::size_t maximumBufferBytes = 262144;

    using OnFrame = std::function<void(const MeetingCaptureFrame&)>;
    using Fail = std::function<void(const MeetingCaptureError&)>;

    // `onFrame` runs on the pump's queue; `fail` on whichever thread failed.
    MeetingTapFrames(double rate, OnFrame onFrame, Fail fail);
    // Runs the deliveries already queued.
    ~MeetingTapFrames();
    MeetingTapFrames(const MeetingTapFrames&) = delete;
    MeetingTapFrames& operator=(const MeetingTapFrames&) = delete;

    void accept(const std::vector<ApplicationAudioTap::Buffer>& buffers, std::optional<uint64_t> firstSampleNanos);
    // Accepts nothing more and waits for the deliveries already queued;
    // returns whether any block was ever queued. Never call it from `onFrame`.
    bool close();
    bool received();

    // Float samples to 16-bit little-endian: anything not finite is 0, the
    // negative half scales by 32,768 and the positive by 32,767, so both ends
    // reach the full range without overflow; halves round away from zero.
    static QByteArray convert(const float* samples, std::size_t count);

private:
    void failLocked(const MeetingCaptureError& error);

    const double m_rate;
    OnFrame m_onFrame;
    Fail m_fail;
    std::counting_semaphore<maximumInFlight> m_pending{maximumInFlight};
    std::mutex m_lock;
    bool m_received = false;
    bool m_closed = false;
    // Last: destroyed first, so queued deliveries run while the rest exists.
    std::unique_ptr<SerialQueue> m_queue;
};
