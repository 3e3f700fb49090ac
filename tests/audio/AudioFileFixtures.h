#pragma once
// Audio files made at test time (no binary fixtures in the repository): a
// WAV written by hand, an M4A encoded with FFmpeg's AAC encoder, and other
// formats through sox.
#include <QString>
#include <vector>

namespace AudioFileFixtures {
// 16-bit PCM WAV of interleaved float samples.
bool writeWav(const QString& path, const std::vector<float>& samples, int rate, int channels);
// AAC in an MPEG-4 container, mono.
bool writeM4A(const QString& path, const std::vector<float>& samples, int rate);
// Any format sox writes, chosen by the file's extension, from a WAV.
bool convertWithSox(const QString& wavPath, const QString& path);
}
