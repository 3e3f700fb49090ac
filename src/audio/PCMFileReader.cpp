#include "audio/PCMFileReader.h"
#include "audio/AudioFileError.h"
#include "audio/FfmpegDecoding.h"
#include "audio/FfmpegErrorText.h"

#include "core/time/Durations.h"
#include "product/STTError.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>

namespace {

// File-fed transcription shows a reading failure like any other broken
// speech-to-text connection ("Connection failed: ...").
STTError connectionError(const QString& message)
{
    return STTError::connection(message);
}

AudioFileError openError(const QString& path, const QString& reason)
{
    return AudioFileError::cannotOpen(path, reason);
}

}

struct PCMFileReader::Decoder {
    // Null until the libraries are loaded; nothing to free before.
    const FfmpegDecoding* ff = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* swr = nullptr;
    AVAudioFifo* fifo = nullptr;
    int streamIndex = -1;
    int outRate = 0;
    int inputFrames = 0;
    int fifoFormat = -1;
    int fifoRate = 0;
    AVChannelLayout fifoLayout{};
    double duration = 0;
    int64_t position = 0;
    int64_t length = 0;
    bool demuxDone = false;
    bool decoderDrained = false;
    bool finished = false;
    QByteArray pending;

    ~Decoder()
    {
        av_audio_fifo_free(fifo);
        swr_free(&swr);
        av_channel_layout_uninit(&fifoLayout);
        av_frame_free(&frame);
        if (!ff)
            return;
        ff->av_packet_free(&packet);
        ff->avcodec_free_context(&codec);
        ff->avformat_close_input(&format);
    }

    QString where() const { return QStringLiteral("at frame %1 of %2").arg(position).arg(length); }

    // Converts what `data` holds (or drains the converter when null).
    QByteArray convert(uint8_t** data, int frames)
    {
        const int capacity = swr_get_out_samples(swr, frames) + 512;
        QByteArray bytes(capacity * 2, Qt::Uninitialized);
        uint8_t* out[] = {reinterpret_cast<uint8_t*>(bytes.data())};
        const int written = swr_convert(swr, out, capacity, const_cast<const uint8_t**>(data), frames);
        if (written < 0)
            throw connectionError(QStringLiteral("Converting audio %1: %2").arg(where(), ffmpegErrorText(written)));
        bytes.truncate(written * 2);
        return bytes;
    }

    QByteArray drainFifo()
    {
        QByteArray bytes;
        while (fifo && av_audio_fifo_size(fifo) > 0)
            bytes += takeFromFifo(av_audio_fifo_size(fifo));
        if (swr)
            bytes += convert(nullptr, 0);
        return bytes;
    }

    QByteArray takeFromFifo(int frames)
    {
        uint8_t** data = nullptr;
        if (av_samples_alloc_array_and_samples(&data, nullptr, fifoLayout.nb_channels, frames,
                                               AVSampleFormat(fifoFormat), 0)
            < 0)
            throw connectionError(QStringLiteral("Cannot prepare input audio conversion"));
        const int read = av_audio_fifo_read(fifo, reinterpret_cast<void**>(data), frames);
        QByteArray bytes;
        try {
            bytes = read > 0 ? convert(data, read) : QByteArray();
        } catch (...) {
            av_freep(&data[0]);
            av_freep(&data);
            throw;
        }
        av_freep(&data[0]);
        av_freep(&data);
        return bytes;
    }

    // Makes the converter and queue for the frames' format; a format that
    // changes mid-file first drains what the old one holds.
    void prepareFor(const AVFrame& decoded)
    {
        AVChannelLayout layout{};
        if (decoded.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || decoded.ch_layout.nb_channels <= 0)
            av_channel_layout_default(&layout, std::max(decoded.ch_layout.nb_channels, 1));
        else
            av_channel_layout_copy(&layout, &decoded.ch_layout);
        const bool same = swr && fifoFormat == decoded.format && fifoRate == decoded.sample_rate
            && av_channel_layout_compare(&layout, &fifoLayout) == 0;
        if (same) {
            av_channel_layout_uninit(&layout);
            return;
        }
        if (swr)
            pending += drainFifo();
        swr_free(&swr);
        av_audio_fifo_free(fifo);
        fifo = nullptr;
        av_channel_layout_uninit(&fifoLayout);
        fifoLayout = layout;
        fifoFormat = decoded.format;
        fifoRate = decoded.sample_rate;

        if (fifoRate > highestSampleRate)
            throw connectionError(QStringLiteral("Reading audio %1: a sample rate of %2 Hz is not supported")
                                      .arg(where())
                                      .arg(fifoRate));
        AVChannelLayout mono;
        av_channel_layout_default(&mono, 1);
        int status = swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_S16, outRate, &fifoLayout,
                                         AVSampleFormat(fifoFormat), fifoRate, 0, nullptr);
        if (status >= 0)
            status = av_opt_set_double(swr, "rematrix_maxval", 1.0, 0);
        if (status >= 0)
            status = swr_init(swr);
        av_channel_layout_uninit(&mono);
        fifo = status >= 0
            ? av_audio_fifo_alloc(AVSampleFormat(fifoFormat), fifoLayout.nb_channels, std::max(inputFrames, 1024))
            : nullptr;
        if (status < 0 || !fifo || fifoRate <= 0)
            throw connectionError(QStringLiteral("Cannot prepare input audio conversion"));
        // About 100 ms of source per step.
        inputFrames = std::max(fifoRate / 10, 1);
    }

    // One decoding step: a frame into the queue, a packet into the decoder,
    // or the end of the stream.
    void decodeStep()
    {
        int status = ff->avcodec_receive_frame(codec, frame);
        if (status == 0) {
            prepareFor(*frame);
            if (av_audio_fifo_write(fifo, reinterpret_cast<void**>(frame->extended_data), frame->nb_samples)
                < frame->nb_samples)
                throw connectionError(QStringLiteral("Reading audio %1: out of memory").arg(where()));
            position += frame->nb_samples;
            av_frame_unref(frame);
            return;
        }
        if (status == AVERROR_EOF) {
            decoderDrained = true;
            return;
        }
        if (status != AVERROR(EAGAIN))
            throw connectionError(QStringLiteral("Reading audio %1: %2").arg(where(), ffmpegErrorText(status)));
        if (demuxDone) {
            decoderDrained = true;
            return;
        }
        status = ff->av_read_frame(format, packet);
        if (status == AVERROR_EOF) {
            demuxDone = true;
            ff->avcodec_send_packet(codec, nullptr);
            return;
        }
        if (status < 0)
            throw connectionError(QStringLiteral("Reading audio %1: %2").arg(where(), ffmpegErrorText(status)));
        if (packet->stream_index == streamIndex) {
            status = ff->avcodec_send_packet(codec, packet);
            // A damaged packet is skipped, as players do.
            if (status < 0 && status != AVERROR(EAGAIN) && status != AVERROR_INVALIDDATA) {
                ff->av_packet_unref(packet);
                throw connectionError(QStringLiteral("Reading audio %1: %2").arg(where(), ffmpegErrorText(status)));
            }
        }
        ff->av_packet_unref(packet);
    }
};

PCMFileReader::PCMFileReader(const QString& path, double sampleRate)
    : m_decoder(std::make_unique<Decoder>())
{
    Decoder& d = *m_decoder;
    QString missing;
    d.ff = FfmpegDecoding::load(&missing);
    if (!d.ff)
        throw openError(path, missing);
    const QByteArray file = path.toUtf8();
    int status = d.ff->avformat_open_input(&d.format, file.constData(), nullptr, nullptr);
    if (status < 0)
        throw openError(path, ffmpegErrorText(status));
    status = d.ff->avformat_find_stream_info(d.format, nullptr);
    if (status < 0)
        throw openError(path, ffmpegErrorText(status));
    const AVCodec* decoder = nullptr;
    d.streamIndex = d.ff->av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (d.streamIndex < 0 || !decoder)
        throw openError(path, QStringLiteral("no audio stream"));
    AVStream* stream = d.format->streams[d.streamIndex];
    d.codec = d.ff->avcodec_alloc_context3(decoder);
    if (!d.codec || d.ff->avcodec_parameters_to_context(d.codec, stream->codecpar) < 0)
        throw openError(path, QStringLiteral("cannot set up the decoder"));
    status = d.ff->avcodec_open2(d.codec, decoder, nullptr);
    if (status < 0)
        throw openError(path, ffmpegErrorText(status));

    const int rate = d.codec->sample_rate > 0 ? d.codec->sample_rate : stream->codecpar->sample_rate;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        d.duration = double(stream->duration) * av_q2d(stream->time_base);
    else if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        d.duration = double(d.format->duration) / AV_TIME_BASE;
    // The header's claim is checked where it is read: every figure made from
    // it later (sample counts, the caller's deadline) then stays in range.
    if (!Durations::fromSeconds(d.duration, longestAudio))
        throw openError(path,
                        QStringLiteral("its header claims %1 seconds of audio, more than the %2 a recording may last")
                            .arg(d.duration)
                            .arg(Durations::secondsText(longestAudio)));
    if (rate > highestSampleRate)
        throw openError(path, QStringLiteral("its sample rate of %1 Hz is higher than any recording's").arg(rate));
    d.length = rate > 0 ? int64_t(std::llround(d.duration * rate)) : 0;
    d.inputFrames = std::max(rate / 10, 1);

    d.outRate = int(std::lround(sampleRate));
    d.packet = d.ff->av_packet_alloc();
    d.frame = av_frame_alloc();
    if (d.outRate <= 0 || !d.packet || !d.frame)
        throw connectionError(QStringLiteral("Cannot prepare input audio conversion"));
}

PCMFileReader::~PCMFileReader() = default;

Clock::Duration PCMFileReader::duration() const
{
    // The header's figure, saturated; a negative one means no length.
    return std::max(Clock::Duration::zero(), Durations::ofSeconds(m_decoder->duration));
}

std::optional<QByteArray> PCMFileReader::nextChunk()
{
    Decoder& d = *m_decoder;
    if (d.finished)
        return std::nullopt;
    while (!d.decoderDrained && (!d.fifo || av_audio_fifo_size(d.fifo) < d.inputFrames))
        d.decodeStep();

    QByteArray bytes = std::move(d.pending);
    d.pending.clear();
    const int available = d.fifo ? av_audio_fifo_size(d.fifo) : 0;
    if (available > 0) {
        bytes += d.takeFromFifo(std::min(available, d.inputFrames));
    } else {
        // The source is exhausted: flush the resampler's tail and finish.
        if (d.swr)
            bytes += d.convert(nullptr, 0);
        d.finished = true;
    }
    if (!bytes.isEmpty())
        return bytes;
    if (d.finished)
        return std::nullopt;
    return QByteArray();
}
