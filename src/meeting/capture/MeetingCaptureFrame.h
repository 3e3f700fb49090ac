#pragma once
// One block of the meeting application's audio: mono 16-bit signed
// little-endian samples at the monitored stream's own rate (the meeting
// audio input converts), stamped with the uptime of its first sample.
#include <QByteArray>
#include <cstdint>

struct MeetingCaptureFrame {
    QByteArray pcm16;
    double sampleRate = 0;
    uint64_t firstFrameHostTimeNanos = 0;

    qsizetype sampleCount() const { return pcm16.size() / 2; }
};
