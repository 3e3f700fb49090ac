#include "audio/Resampler.h"
#include "audio/FfmpegErrorText.h"

#include "audio/AudioError.h"
#include "audio/AudioPCMBuffer.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>

namespace {

AudioError conversionError(const QString& description)
{
    return AudioError::conversion(description);
}

}

Resampler::Resampler(const AudioFormat& input, double outputRate)
    : m_input(input)
    , m_outputRate(outputRate)
{
    if (!input.isUsable() || outputRate <= 0)
        throw conversionError(QStringLiteral("Cannot convert %1 Hz %2 ch to %3 Hz")
                                  .arg(input.sampleRate)
                                  .arg(input.channelCount)
                                  .arg(outputRate));
    AVChannelLayout inLayout;
    av_channel_layout_default(&inLayout, int(input.channelCount));
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, 1);
    const AVSampleFormat inFormat
        = input.sampleType == AudioFormat::SampleType::Float32 ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16;
    int status = swr_alloc_set_opts2(&m_context, &outLayout, AV_SAMPLE_FMT_S16, int(std::lround(outputRate)), &inLayout,
                                     inFormat, int(std::lround(input.sampleRate)), 0, nullptr);
    if (status >= 0)
        status = av_opt_set_double(m_context, "rematrix_maxval", 1.0, 0);
    if (status >= 0)
        status = swr_init(m_context);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (status < 0) {
        swr_free(&m_context);
        throw conversionError(QStringLiteral("Cannot prepare the resampler: ") + ffmpegErrorText(status));
    }
}

Resampler::~Resampler()
{
    swr_free(&m_context);
}

int Resampler::convert(const void* samples, uint32_t frames, int16_t* output, int capacity)
{
    const uint8_t* in[] = {static_cast<const uint8_t*>(samples)};
    uint8_t* out[] = {reinterpret_cast<uint8_t*>(output)};
    return swr_convert(m_context, out, capacity, samples ? in : nullptr, samples ? int(frames) : 0);
}

QByteArray Resampler::convert(const AudioPCMBuffer& buffer)
{
    const void* samples = buffer.format().sampleType == AudioFormat::SampleType::Float32
        ? static_cast<const void*>(buffer.floatData())
        : static_cast<const void*>(buffer.int16Data());
    if (!samples || buffer.frameLength() == 0)
        return {};
    const int capacity = swr_get_out_samples(m_context, int(buffer.frameLength())) + 64;
    QByteArray bytes(capacity * 2, Qt::Uninitialized);
    const int written = convert(samples, buffer.frameLength(), reinterpret_cast<int16_t*>(bytes.data()), capacity);
    if (written < 0)
        throw conversionError(QStringLiteral("Resampling failed: ") + ffmpegErrorText(written));
    bytes.truncate(written * 2);
    return bytes;
}

QByteArray Resampler::flush()
{
    QByteArray bytes;
    for (;;) {
        const int capacity = std::max(swr_get_out_samples(m_context, 0), 0) + 64;
        QByteArray part(capacity * 2, Qt::Uninitialized);
        const int written = convert(nullptr, 0, reinterpret_cast<int16_t*>(part.data()), capacity);
        if (written <= 0)
            break;
        bytes.append(part.constData(), written * 2);
    }
    return bytes;
}
