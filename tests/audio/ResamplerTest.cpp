#include "audio/Resampler.h"
#include "audio/AudioPCMBuffer.h"
#include "core/error/AppError.h"

#include "audio/ToneAnalysis.h"

#include <gtest/gtest.h>

namespace {

QByteArray convertInPieces(Resampler& resampler, const std::vector<float>& samples, uint32_t channels, uint32_t piece)
{
    QByteArray out;
    const size_t frames = samples.size() / channels;
    for (size_t at = 0; at < frames; at += piece) {
        const uint32_t n = uint32_t(std::min<size_t>(piece, frames - at));
        out += resampler.convert(
            AudioPCMBuffer::copyOfFloat(resampler.inputFormat(), samples.data() + at * channels, n));
    }
    return out;
}

TEST(Resampler, ManySmallBuffersGiveTheSameSignalAsOneLargeOne)
{
    const auto tone = ToneAnalysis::sine(48000, 48000);
    Resampler whole(AudioFormat::float32(48000, 1), 24000);
    Resampler pieces(AudioFormat::float32(48000, 1), 24000);
    const QByteArray once = convertInPieces(whole, tone, 1, 48000) + whole.flush();
    const QByteArray split = convertInPieces(pieces, tone, 1, 37) + pieces.flush();
    ASSERT_EQ(once.size(), split.size());
    EXPECT_EQ(once, split);

    // No step between neighbouring samples beyond what a 440 Hz tone makes.
    const auto samples = ToneAnalysis::samplesOf(split);
    const double largestStep = 2 * M_PI * 440 / 24000 * 0.5 * 32767;
    for (size_t i = 1 + 64; i + 64 < samples.size(); ++i)
        ASSERT_LE(std::abs(samples[i] - samples[i - 1]), largestStep * 1.05 + 2) << "at " << i;
}

TEST(Resampler, TurnsStereoAt48kHzIntoMonoAt24kHz)
{
    const auto tone = ToneAnalysis::sine(48000, 48000, 440, 0.5, 2);
    Resampler resampler(AudioFormat::float32(48000, 2), 24000);
    const QByteArray out = convertInPieces(resampler, tone, 2, 1024) + resampler.flush();
    const auto samples = ToneAnalysis::samplesOf(out);
    EXPECT_NEAR(double(samples.size()), 24000, 32);
    EXPECT_NEAR(ToneAnalysis::frequency(samples, 24000), 440, 2);
    // Equal channels mix down to the same tone, without clipping.
    EXPECT_NEAR(ToneAnalysis::peak(samples), 0.5 * 32767, 0.05 * 32767);
}

TEST(Resampler, RefusesAnUnusableFormat)
{
    EXPECT_THROW(Resampler(AudioFormat::float32(0, 1), 24000), AppError);
    EXPECT_THROW(Resampler(AudioFormat::float32(48000, 1), 0), AppError);
}

}
