#pragma once
// A test-audio clip decoded whole into memory before a capture starts.
#include <QString>
#include <functional>
#include <vector>

namespace TestAudioClip {

// The longest stretch of a clip that is decoded (the log still shows the
// whole file's length).
inline constexpr double maximumSeconds = 900;

struct Decoded {
    std::vector<float> samples; // mono, at the requested rate
    double sourceSeconds = 0; // the whole source file
};

// Decodes a file to mono float samples at a rate, or throws.
using Loader = std::function<Decoded(const QString& path, double sampleRate)>;

}
