#include "audio/AudioFileFixtures.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace AudioFileFixtures {

bool writeWav(const QString& path, const std::vector<float>& samples, int rate, int channels)
{
    QByteArray data;
    for (float sample : samples) {
        const qint16 value = qint16(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        char bytes[2];
        qToLittleEndian(value, bytes);
        data.append(bytes, 2);
    }
    auto le32 = [](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    };
    auto le16 = [](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        return QByteArray(b, 2);
    };
    QByteArray file = "RIFF" + le32(36 + quint32(data.size())) + "WAVEfmt " + le32(16) + le16(1)
        + le16(quint16(channels)) + le32(quint32(rate)) + le32(quint32(rate * channels * 2))
        + le16(quint16(channels * 2)) + le16(16) + "data" + le32(quint32(data.size())) + data;
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

bool writeM4A(const QString& path, const std::vector<float>& samples, int rate)
{
    const QByteArray file = path.toUtf8();
    AVFormatContext* container = nullptr;
    if (avformat_alloc_output_context2(&container, nullptr, "ipod", file.constData()) < 0)
        return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    AVStream* stream = codec ? avformat_new_stream(container, nullptr) : nullptr;
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = stream && encoder && frame && packet;
    if (ok) {
        encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        encoder->sample_rate = rate;
        encoder->bit_rate = 64000;
        av_channel_layout_default(&encoder->ch_layout, 1);
        encoder->time_base = AVRational{1, rate};
        if (container->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(encoder, codec, nullptr) >= 0
            && avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
    }
    if (ok) {
        stream->time_base = encoder->time_base;
        ok = avio_open(&container->pb, file.constData(), AVIO_FLAG_WRITE) >= 0
            && avformat_write_header(container, nullptr) >= 0;
    }
    auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(container, packet) < 0)
                ok = false;
        }
    };
    int64_t pts = 0;
    for (size_t at = 0; ok && at < samples.size(); at += size_t(encoder->frame_size)) {
        const int n = int(std::min<size_t>(size_t(encoder->frame_size), samples.size() - at));
        frame->nb_samples = n;
        frame->format = encoder->sample_fmt;
        frame->sample_rate = rate;
        av_channel_layout_default(&frame->ch_layout, 1);
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (!ok)
            break;
        std::copy_n(samples.data() + at, n, reinterpret_cast<float*>(frame->data[0]));
        frame->pts = pts;
        pts += n;
        ok = avcodec_send_frame(encoder, frame) >= 0;
        av_frame_unref(frame);
        drain();
    }
    if (ok) {
        avcodec_send_frame(encoder, nullptr);
        drain();
        ok = av_write_trailer(container) >= 0;
    }
    if (container && container->pb)
        avio_closep(&container->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avformat_free_context(container);
    return ok;
}

bool convertWithSox(const QString& wavPath, const QString& path)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), {wavPath, path});
    return sox.waitForFinished(10000) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0;
}

}
