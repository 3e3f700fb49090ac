#pragma once
// A test-audio clip decoded whole into memory before a capture starts.
#include "core/time/Clock.h"

#include <QString>
#include <chrono>
#include <functional>
#include <vector>

namespace TestAudioClip {

// The longest stretch of a clip that is decoded (the log still shows the
// whole file's length).
inline constexpr std::chrono::minutes maximumLength{15};

struct Decoded {
    std::vector<float> samples; // mono, at the requested rate
    Clock::Duration sourceLength{}; // the whole source file
};

// Decodes a file to mono float samples at a rate, or throws.
using Loader = std::function<Decoded(const QString& path, double sampleRate)>;

}
