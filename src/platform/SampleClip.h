#pragma once
// A short sound held in memory for SamplePlayback: interleaved signed 16-bit
// little-endian frames at its own rate.
#include <QByteArray>
#include <cstdint>

struct SampleClip {
    uint32_t sampleRate = 0;
    uint8_t channels = 0;
    QByteArray pcm;

    qsizetype frameBytes() const { return qsizetype(channels) * 2; }
};
