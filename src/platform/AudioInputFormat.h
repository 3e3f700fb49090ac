#pragma once
// The format of a sound-server input stream: 32-bit float samples,
// interleaved, at a rate with a channel count.
#include <cstdint>

struct AudioInputFormat {
    uint32_t sampleRate = 0;
    uint32_t channelCount = 0;

    friend bool operator==(const AudioInputFormat&, const AudioInputFormat&) = default;
};
